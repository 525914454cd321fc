#pragma once
// Rewriting the loaded data set as a new data file with every sample converted to
// oxides, element ppm or atom proportions, or with its element columns re-ordered.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "base/progress.h"
#include "chem/atom_record.h"
#include "chem/elements.h"

namespace geo {

// The geochemical order of the re-ordered result: majors, H2O- (Hu) and LOI (Lo),
// volatiles, then trace elements.
inline constexpr std::string_view PermutationOrder =
    "SITIALFEMNMGCANAK.P.HULOC.F.CLB.LIRBCSBESRBASCV.CRCONICUZNGASNPBZRHFNBTAW.MOLACENDSM"
    "EUGDTBDYY.ERYBLUTHU.";

// The name of the result file of a conversion, without ".txt": OXY, PPM, ATM or PRM.
std::string_view ConversionFileName(ConversionMode mode);

// Writes dataFolder/name.txt from the X axis header and the samples' own values: as
// weight percent of each element's default oxide, as element ppm, as atom proportions,
// or (permute) the columns whose codes are in PermutationOrder, in its order, values
// unchanged. Oxide and atom rebuild xAtoms from xHeader; ppm and permute use it as it
// stands. workAtomRecord is the shared record of the element selections. Raises IoError
// when the file cannot be created or written. Reports as "Converting to NAME.txt" the
// samples written.
void ConvertDataSet(const std::string& dataFolder, const std::string& name, ConversionMode mode,
                    const Forme& xHeader, Rec_Atom& xAtoms, const SampleList& samples,
                    Rec_Atom& workAtomRecord, Progress& progress = SilentProgress());

}  // namespace geo
