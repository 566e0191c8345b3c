# SPDX-License-Identifier: Apache-2.0
# Writes the man page of `spdxkit` with help2man: its --help and --version,
# and a section per subcommand holding that subcommand's --help as written.
#   -DTOOL=... -DHELP2MAN=... -DCOMMANDS=a;b;... -DINCLUDE=... -DOUTPUT=...
cmake_policy(VERSION 3.25)
set(include "[COMMANDS]\n")
foreach(command IN LISTS COMMANDS)
  execute_process(COMMAND ${TOOL} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "spdxkit ${command} --help failed (${rc})")
  endif()
  # roff: a backslash is written \e, and a line may not start with . or '.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND include ".SS \"spdxkit ${command}\"\n.nf\n${help}.fi\n")
endforeach()
string(APPEND include "[EXIT STATUS]
0 when every input was processed and resolved; 1 when some line failed (not
resolved, invalid, longer than \\-\\-max\\-line\\-bytes, not a JSON string) or an
identifier is unknown; 2 for a usage error, an input that cannot be read or
a failed write. A closed pipe ends a run quietly.
[SEE ALSO]
The JSON records are described in docs/records.md of the spdxkit sources.
")
file(WRITE ${INCLUDE} "${include}")
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr
                        "--name=SPDX license expressions from the text that package metadata carries"
                        --include=${INCLUDE} --output=${OUTPUT} ${TOOL}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed (${rc})")
endif()
