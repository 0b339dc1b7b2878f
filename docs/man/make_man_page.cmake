# Writes the manual page of one program from what the program itself says: its --help text as
# the page's usage section and its --version line in the page's footer. Run as
#   cmake -DPROGRAM=path -DNAME=KOVRA -DSUMMARY=text -DDOC=kovra.md -DFILES=text -DOUT=KOVRA.1
#         -P make_man_page.cmake
# FILES, when not empty, becomes the FILES section.

# Text as roff shows it literally: backslashes, minus signs and lines that would start a
# request.
function(roff_text text out)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_status
                ERROR_VARIABLE help_errors)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE version_status)
if(NOT help_status EQUAL 0 OR NOT version_status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${NAME}: --help or --version failed: ${help_errors}")
endif()
string(STRIP "${help}" help)
roff_text("${help}" help)
roff_text("${version}" version)
roff_text("${SUMMARY}" summary)

set(page ".TH ${NAME} 1 \"\" \"${version}\" \"Upper-air desk suite\"\n.nh\n")
string(APPEND page ".SH NAME\n${NAME} \\- ${summary}\n")
string(APPEND page ".SH USAGE\n.nf\n${help}\n.fi\n")
if(NOT FILES STREQUAL "")
  roff_text("${FILES}" files)
  string(APPEND page ".SH FILES\n${files}\n")
endif()
string(APPEND page ".SH SEE ALSO\nThe suite's README.md and docs/${DOC} in its sources.\n")
file(WRITE ${OUT} "${page}")
