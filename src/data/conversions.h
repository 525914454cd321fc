#pragma once
// Rewriting the loaded data set as a new data file with every sample converted to
// oxides, element ppm or atom proportions, or with its element columns re-ordered.
#include <cstdint>
#include <string>
#include <string_view>

#include "chem/atom_record.h"
#include "base/forme.h"

namespace geo {

// The geochemical order of the re-ordered result: majors, H2O- (Hu) and LOI (Lo),
// volatiles, then trace elements.
inline constexpr std::string_view PermutationOrder =
    "SITIALFEMNMGCANAK.P.HULOC.F.CLB.LIRBCSBESRBASCV.CRCONICUZNGASNPBZRHFNBTAW.MOLACENDSM"
    "EUGDTBDYY.ERYBLUTHU.";

// Writes dataFolder/name.txt from the X axis header and the samples' own values.
// Mode 0: values as weight percent of each element's default oxide; mode 1: element ppm;
// mode 2: atom proportions; mode 3: the columns whose codes are in PermutationOrder, in
// its order, values unchanged. Modes 0 and 2 rebuild xAtoms from xHeader; modes 1 and 3
// use it as it stands. workAtomRecord is the shared record of the element selections.
// Raises IoError when the file cannot be created or written.
void ConvertDataSet(const std::string& dataFolder, const std::string& name, std::uint8_t mode,
                    const Forme& xHeader, Rec_Atom& xAtoms, const SampleList& samples,
                    Rec_Atom& workAtomRecord);

}  // namespace geo
