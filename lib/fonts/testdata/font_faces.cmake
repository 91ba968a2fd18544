# Writes what fontconfig's fc-query reads from each font file, one face a
# line: path, face index, family, style, full name, pixel size (tabs between).
# Run as: cmake -DOUT=<file> -DFILES=<a|b|c> -P font_faces.cmake
#
# A missing fc-query or font file leaves a comment line instead of faces, so
# that the tests reading the file fail instead of passing on nothing.
string(REPLACE "|" ";" files "${FILES}")
find_program(FC_QUERY fc-query)
set(text "")
foreach(f IN LISTS files)
  if(NOT FC_QUERY)
    string(APPEND text "# fc-query is missing\n")
    break()
  endif()
  if(NOT EXISTS "${f}")
    string(APPEND text "# missing font file ${f}\n")
    continue()
  endif()
  execute_process(
    COMMAND ${FC_QUERY} --format "%{index}\t%{family[0]}\t%{style[0]}\t%{fullname[0]}\t%{pixelsize}\n" ${f}
    OUTPUT_VARIABLE out
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND text "# fc-query failed on ${f}\n")
    continue()
  endif()
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    string(APPEND text "${f}\t${line}\n")
  endforeach()
endforeach()
file(WRITE "${OUT}" "${text}")
