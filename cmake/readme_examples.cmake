# cmake -DREADME=README.md -DOUT=DIR -P readme_examples.cmake
# Writes each example script of the README, a ```gds block whose first line reads
# "# NAME.gds: what it does", to DIR/NAME.gds, so that the package ships the examples
# exactly as the README gives them (and its tests run them).
file(READ ${README} text)
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REGEX MATCHALL "```gds\n[^`]*```" blocks "${text}")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(count 0)
foreach(block ${blocks})
  string(REGEX REPLACE "^```gds\n" "" script "${block}")
  string(REGEX REPLACE "```$" "" script "${script}")
  string(REPLACE "@SEMICOLON@" ";" script "${script}")
  if(script MATCHES "^# ([A-Za-z0-9_-]+\\.gds):")
    file(WRITE ${OUT}/${CMAKE_MATCH_1} "${script}")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${README} holds no example script")
endif()
