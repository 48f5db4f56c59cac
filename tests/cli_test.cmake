# Runs velmora with each command line below and checks its exit status, its
# standard output and its standard error.
#   cmake -DVELMORA=<velmora's path> -DVERSION=<project version> -DPDFINFO=<pdfinfo's path>
#         -P cli_test.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT VELMORA OR NOT VERSION OR NOT PDFINFO)
    message(FATAL_ERROR "usage: cmake -DVELMORA=<path> -DVERSION=<version> -DPDFINFO=<path> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
string(REPLACE "." "\\." version_pattern "${VERSION}")

set(failures 0)

# A session's private runtime folder, as a desktop login makes one: without it
# Qt warns on standard error, whatever the command line.
set(runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/cli_test_runtime)
file(REMOVE_RECURSE ${runtime_dir})
file(MAKE_DIRECTORY ${runtime_dir})
file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# One case:
#   ARGS        the command line after the program's name
#   DISPLAY     "none": no display and no platform of any kind in the
#               environment (as over ssh, or in a package build);
#               "unusable": QT_QPA_PLATFORM names the X11 platform with no X
#               server to reach; "offscreen": QT_QPA_PLATFORM=offscreen
#   STATUS      the exit status, or "running" for a program still running a
#               few seconds after its start (it is then stopped)
#   STDOUT      regular expressions standard output must match, each
#   STDERR      "empty", "one line", or "any"
#   STDERR_HAS  regular expressions the standard error must match, each
#   ENV         more NAME=VALUE settings of the environment
function(check name)
    cmake_parse_arguments(PARSE_ARGV 1 case "" "DISPLAY;STATUS;STDERR" "ARGS;STDOUT;STDERR_HAS;ENV")
    set(environment --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
        --unset=QT_QPA_PLATFORMTHEME XDG_RUNTIME_DIR=${runtime_dir} ${case_ENV})
    if(case_DISPLAY STREQUAL "unusable")
        list(APPEND environment QT_QPA_PLATFORM=xcb DISPLAY=:97)
    elseif(case_DISPLAY STREQUAL "offscreen")
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
    elseif(NOT case_DISPLAY STREQUAL "none")
        message(FATAL_ERROR "${name}: unknown DISPLAY '${case_DISPLAY}'")
    endif()
    set(timeout)
    if(case_STATUS STREQUAL "running")
        set(timeout TIMEOUT 3)
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${environment} ${VELMORA} ${case_ARGS}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err ${timeout})

    set(problems)
    if(case_STATUS STREQUAL "running")
        if(NOT status MATCHES "timeout")
            list(APPEND problems "stopped by itself with status ${status} instead of running")
        endif()
    elseif(NOT status STREQUAL case_STATUS)
        list(APPEND problems "exit status ${status} instead of ${case_STATUS}")
    endif()
    foreach(pattern IN LISTS case_STDOUT)
        if(NOT out MATCHES "${pattern}")
            list(APPEND problems "standard output does not match '${pattern}'")
        endif()
    endforeach()
    string(STRIP "${err}" stripped)
    if(case_STDERR STREQUAL "empty")
        if(NOT err STREQUAL "")
            list(APPEND problems "standard error is not empty")
        endif()
    elseif(case_STDERR STREQUAL "one line")
        if(stripped STREQUAL "" OR stripped MATCHES "\n" OR NOT err MATCHES "\n$")
            list(APPEND problems "standard error is not exactly one line")
        endif()
    elseif(NOT case_STDERR STREQUAL "any")
        message(FATAL_ERROR "${name}: unknown STDERR '${case_STDERR}'")
    endif()
    foreach(pattern IN LISTS case_STDERR_HAS)
        if(NOT err MATCHES "${pattern}")
            list(APPEND problems "standard error does not match '${pattern}'")
        endif()
    endforeach()

    if(problems)
        list(JOIN problems "\n    " problem_text)
        message("FAIL ${name}: velmora ${case_ARGS}\n    ${problem_text}\n"
            "  status: ${status}\n  stdout:\n${out}\n  stderr:\n${err}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    else()
        message("ok   ${name}")
    endif()
endfunction()

set(help_lines "Usage: [^\n]*velmora \\[options\\]" "N scale \\(1:160\\)"
    "-h, --help" "--help-all" "-v, --version")

check(version ARGS --version DISPLAY none STATUS 0
    STDOUT "^Velmora ${version_pattern}\n$" STDERR empty)
check(version_short ARGS -v DISPLAY none STATUS 0
    STDOUT "^Velmora ${version_pattern}\n$" STDERR empty)
check(version_unusable_display ARGS --version DISPLAY unusable STATUS 0
    STDOUT "^Velmora ${version_pattern}\n$" STDERR empty)
check(version_after_qt_option ARGS -platform offscreen --version DISPLAY none STATUS 0
    STDOUT "^Velmora ${version_pattern}\n$" STDERR empty)
check(help ARGS --help DISPLAY none STATUS 0 STDOUT ${help_lines} STDERR empty)
check(help_short ARGS -h DISPLAY none STATUS 0 STDOUT ${help_lines} STDERR empty)
check(help_unusable_display ARGS --help DISPLAY unusable STATUS 0 STDOUT ${help_lines} STDERR empty)
# Qt's own options, the window system's among them, are listed too.
check(help_all ARGS --help-all DISPLAY none STATUS 0
    STDOUT ${help_lines} "--platform <platformName" "--qwindowgeometry <geometry>" STDERR empty)

check(unknown_long ARGS --bogus DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line" STDERR_HAS "^Velmora: Unknown option 'bogus'\\.\n$")
check(unknown_short ARGS -x DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line" STDERR_HAS "'x'")
check(unknown_before_help ARGS --bogus --help DISPLAY none STATUS 1
    STDOUT "^$" STDERR "one line" STDERR_HAS "bogus")
# One file is a sheet to open; a second one is not taken.
check(two_files ARGS a.csv b.csv DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: Unexpected argument 'b\\.csv'\\.\n$")
# A file that is missing opens the window all the same, with a message.
check(missing_file ARGS ${runtime_dir}/missing.csv DISPLAY offscreen STATUS running STDOUT "^$"
    STDERR any)
# Past "--" even "--help" is an argument, not an option: a file to open.
check(help_after_dashes ARGS -- --help DISPLAY offscreen STATUS running STDOUT "^$" STDERR any)
check(scale_without_convert ARGS --scale 1:87.1 DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --scale needs --convert or --templates\\.\n$")
check(to_scale_without_convert ARGS --to-scale 1:160 DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line" STDERR_HAS "^Velmora: --to-scale needs --convert\\.\n$")
check(output_without_convert ARGS --output out.csv DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --output needs --convert or --templates\\.\n$")
check(paper_without_templates ARGS --paper a4 DISPLAY offscreen STATUS 1
    STDOUT "^$" STDERR "one line" STDERR_HAS "^Velmora: --paper needs --templates\\.\n$")
# A usage error is told the same without a display, or with one that cannot be
# reached: one line and status 1, before the window system is started at all.
foreach(display none unusable)
    check(unknown_long_${display} ARGS --bogus DISPLAY ${display} STATUS 1
        STDOUT "^$" STDERR "one line" STDERR_HAS "^Velmora: Unknown option 'bogus'\\.\n$")
    check(two_files_${display} ARGS a.csv b.csv DISPLAY ${display} STATUS 1
        STDOUT "^$" STDERR "one line"
        STDERR_HAS "^Velmora: Unexpected argument 'b\\.csv'\\.\n$")
    check(scale_without_convert_${display} ARGS --scale 1:87.1 DISPLAY ${display} STATUS 1
        STDOUT "^$" STDERR "one line" STDERR_HAS "^Velmora: --scale needs --convert or --templates\\.\n$")
    check(output_without_convert_${display} ARGS --output out.csv DISPLAY ${display} STATUS 1
        STDOUT "^$" STDERR "one line" STDERR_HAS "^Velmora: --output needs --convert or --templates\\.\n$")
    # Qt's options of the window system are no usage error, and take their
    # value with them: the file after it is the one file.
    check(unknown_after_qt_option_${display} ARGS -platform xcb -reverse a.csv --bogus
        DISPLAY ${display} STATUS 1 STDOUT "^$" STDERR "one line"
        STDERR_HAS "^Velmora: Unknown option 'bogus'\\.\n$")
    check(two_files_after_qt_option_${display} ARGS -style=Fusion -display :97 a.csv b.csv
        DISPLAY ${display} STATUS 1 STDOUT "^$" STDERR "one line"
        STDERR_HAS "^Velmora: Unexpected argument 'b\\.csv'\\.\n$")
endforeach()
check(qt_options_and_a_file ARGS -platform offscreen -reverse -style Fusion a.csv DISPLAY none
    STATUS running STDOUT "^$" STDERR any)

# --convert: a whole sheet file at once, without a display.
set(header "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n")
file(WRITE ${runtime_dir}/list.csv "Millimetres,Information\r\n25.4,\"an inch, in mm\"\r\n\r\n1000,\r\n")
file(WRITE ${runtime_dir}/feet.csv "feet,INCHES,Source\n10,,\n2,30,Inches\n")
file(WRITE ${runtime_dir}/o-scale.csv "Model inches,Scale\n0.25,1:48\n")
file(WRITE ${runtime_dir}/bad.csv "Millimetres,Source\n25.4,\n12,Meters\n")
string(CONCAT list_out "^${header}0\\.000,1\\.000,25\\.4,0\\.159,0\\.006,\"an inch, in mm\",Millimetres,1:160\n"
    ",,,,,,,1:160\n3\\.000,3\\.370,1000,6\\.250,0\\.246,,Millimetres,1:160\n$")
check(convert_to_standard_output ARGS --convert ${runtime_dir}/list.csv DISPLAY none STATUS 0
    STDOUT "${list_out}" STDERR empty)
# The output keeps the file's own names for its columns and each row's for its source.
set(feet_header "feet,INCHES,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n")
check(convert_with_scale ARGS --convert ${runtime_dir}/feet.csv --scale 1:87.1 DISPLAY none
    STATUS 0 STDERR empty
    STDOUT "^${feet_header}10,,3048\\.000,34\\.994,1\\.378,,feet,1:87\\.1\n2,30,1371\\.600,15\\.747,0\\.620,,Inches,1:87\\.1\n$")
# --scale as a fraction, as the Custom… dialog takes it.
check(convert_with_scale_as_a_fraction ARGS --convert ${runtime_dir}/feet.csv --scale 1/87.1
    DISPLAY none STATUS 0 STDERR empty
    STDOUT "^${feet_header}10,,3048\\.000,34\\.994,1\\.378,,feet,1:87\\.1\n2,30,1371\\.600,15\\.747,0\\.620,,Inches,1:87\\.1\n$")
# --scale as the user writes numbers: with a decimal comma under German.
check(convert_with_scale_in_german ARGS --convert ${runtime_dir}/feet.csv --scale 1:87,1
    DISPLAY none ENV LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 STATUS 0 STDERR empty
    STDOUT "^${feet_header}10,,3048\\.000,34\\.994,1\\.378,,feet,1:87\\.1\n2,30,1371\\.600,15\\.747,0\\.620,,Inches,1:87\\.1\n$")
# The file's own scale wins over --scale.
check(file_scale_wins ARGS --convert ${runtime_dir}/o-scale.csv --scale 1:87.1 DISPLAY none
    STATUS 0 STDERR empty STDOUT "^${header}1\\.000,0\\.000,304\\.800,6\\.350,0\\.25,,Model inches,1:48\n$")
# --to-scale: the same prototype lengths at another scale. A line typed in a
# model column keeps its prototype, typed in Millimetres to the last digit.
file(WRITE ${runtime_dir}/ho.csv "${header}40,6,,,,platform,Feet,1:87.1\n,,1000,,,,Millimetres,1:87.1\n"
    ",,,12.3,,\"siding, short\",Model millimetres,1:87.1\n,,,,0.25,,Model inches,1:87.1\n")
string(CONCAT n_out "^${header}40,6,12344\\.400,77\\.152,3\\.038,platform,Feet,1:160\n"
    "3\\.000,3\\.370,1000,6\\.250,0\\.246,,Millimetres,1:160\n"
    "3\\.000,6\\.178,1071\\.33,6\\.696,0\\.264,\"siding, short\",Millimetres,1:160\n"
    "1\\.000,9\\.775,553\\.0849999999999,3\\.457,0\\.136,,Millimetres,1:160\n$")
check(convert_ho_to_n ARGS --convert ${runtime_dir}/ho.csv --to-scale 1:160 DISPLAY none STATUS 0
    STDOUT "${n_out}" STDERR empty)
check(convert_to_scale_file_scale_wins ARGS --convert ${runtime_dir}/ho.csv --scale 1:48
    --to-scale 1:160 DISPLAY none STATUS 0 STDOUT "${n_out}" STDERR empty)
file(WRITE ${runtime_dir}/model.csv "Model millimetres\n12.3\n")
check(convert_to_scale_from_scale ARGS --convert ${runtime_dir}/model.csv --scale 1:87.1
    --to-scale 1:160 DISPLAY none STATUS 0 STDERR empty
    STDOUT "^${header}3\\.000,6\\.178,1071\\.33,6\\.696,0\\.264,,Millimetres,1:160\n$")
# "-" and /dev/stdout name standard output, which takes the lines as it does
# without --output.
foreach(stdout_name - /dev/stdout)
    check(convert_to_${stdout_name} ARGS --convert ${runtime_dir}/list.csv --output ${stdout_name}
        DISPLAY none STATUS 0 STDOUT "${list_out}" STDERR empty)
endforeach()
# A folder given to --convert is named as a folder.
check(convert_a_folder ARGS --convert ${runtime_dir} DISPLAY none STATUS 2 STDOUT "^$"
    STDERR "one line" STDERR_HAS "cannot be opened \\(not a regular file \\(a folder\\)\\)\n$")
check(convert_to_a_file ARGS --convert ${runtime_dir}/list.csv --output ${runtime_dir}/out.csv
    DISPLAY none STATUS 0 STDOUT "^$" STDERR empty)
file(READ ${runtime_dir}/out.csv written)
if(NOT written MATCHES "${list_out}")
    message("FAIL convert_to_a_file: out.csv holds\n${written}")
    math(EXPR failures "${failures} + 1")
endif()
# A save whose fsync or close of the temporary fails says so, and leaves the
# old file and no temporary: the data might not be on the disk.
if(FAILING_SYNC_SHIM)
    foreach(call fsync close)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM XDG_RUNTIME_DIR=${runtime_dir}
                LD_PRELOAD=${FAILING_SYNC_SHIM} VELMORA_FAIL=${call}
                ASAN_OPTIONS=verify_asan_link_order=0
                ${VELMORA} --convert ${runtime_dir}/feet.csv --output ${runtime_dir}/out.csv
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        file(READ ${runtime_dir}/out.csv kept_after_${call})
        file(GLOB left ${runtime_dir}/.velmora-*)
        if(status STREQUAL "2" AND err MATCHES "out\\.csv: cannot be written \\(Input/output error\\)\n$"
                AND kept_after_${call} STREQUAL written AND NOT left)
            message("ok   convert_${call}_fails")
        else()
            message("FAIL convert_${call}_fails: status ${status}, left ${left}, stderr:\n${err}")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endif()
# An error: the file, the row and what is wrong; status 2; no output file,
# and an existing one left as it was.
check(convert_error ARGS --convert ${runtime_dir}/bad.csv --output ${runtime_dir}/none.csv
    DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "bad\\.csv:3: 'Source' is 'Meters'; expected one of Feet, Inches, Millimetres, Model millimetres, Model inches\n$")
if(EXISTS ${runtime_dir}/none.csv)
    message("FAIL convert_error: none.csv was created")
    math(EXPR failures "${failures} + 1")
endif()
check(convert_error_keeps_the_output ARGS --convert ${runtime_dir}/bad.csv
    --output ${runtime_dir}/out.csv DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line")
file(READ ${runtime_dir}/out.csv kept)
if(NOT kept STREQUAL written)
    message("FAIL convert_error_keeps_the_output: out.csv changed")
    math(EXPR failures "${failures} + 1")
endif()
check(convert_error_to_standard_output ARGS --convert ${runtime_dir}/bad.csv DISPLAY none
    STATUS 2 STDOUT "^$" STDERR "one line")
# Standard output that cannot take the lines (a full disk) is an error too.
if(EXISTS /dev/full)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM XDG_RUNTIME_DIR=${runtime_dir}
            ${VELMORA} --convert ${runtime_dir}/list.csv
        RESULT_VARIABLE status OUTPUT_FILE /dev/full ERROR_VARIABLE err)
    if(status STREQUAL "2" AND err STREQUAL "standard output: cannot be written\n")
        message("ok   convert_to_a_full_standard_output")
    else()
        message("FAIL convert_to_a_full_standard_output: status ${status}, stderr:\n${err}")
        math(EXPR failures "${failures} + 1")
    endif()
endif()
# What cannot be read is refused, never converted to zeros.
file(WRITE ${runtime_dir}/fraction.csv "Feet,Inches\n3,\"3/4\"\n")
check(convert_not_a_number ARGS --convert ${runtime_dir}/fraction.csv DISPLAY none STATUS 2
    STDOUT "^$" STDERR "one line" STDERR_HAS "fraction\\.csv:2: Inches is '3/4', not a number\n$")
# A name that is not a regular file is left alone.
file(MAKE_DIRECTORY ${runtime_dir}/folder.csv)
check(convert_output_to_a_folder ARGS --convert ${runtime_dir}/list.csv
    --output ${runtime_dir}/folder.csv DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "folder\\.csv: cannot be written \\(not a regular file \\(a folder\\)\\)\n$")
if(NOT IS_DIRECTORY ${runtime_dir}/folder.csv)
    message("FAIL convert_output_to_a_folder: the folder is gone")
    math(EXPR failures "${failures} + 1")
endif()
check(convert_missing_input ARGS --convert ${runtime_dir}/missing.csv DISPLAY none STATUS 2
    STDOUT "^$" STDERR "one line" STDERR_HAS "missing\\.csv")
check(convert_bad_scale ARGS --convert ${runtime_dir}/list.csv --scale 1:0 DISPLAY none STATUS 2
    STDOUT "^$" STDERR "one line" STDERR_HAS "--scale '1:0' is not a scale")
check(convert_bad_to_scale ARGS --convert ${runtime_dir}/list.csv --to-scale 1:0 DISPLAY none
    STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --to-scale '1:0' is not a scale; expected 1:R with R from 1 to 100000\\.\n$")
check(convert_and_a_file ARGS --convert ${runtime_dir}/list.csv other.csv DISPLAY none STATUS 1
    STDOUT "^$" STDERR "one line" STDERR_HAS "Unexpected argument 'other\\.csv'")
check(convert_in_help ARGS --help DISPLAY none STATUS 0
    STDOUT "--convert <INPUT>" "--scale <1:R>" "--to-scale <1:R>" "--output <OUT>" "\\[FILE\\]"
    STDERR empty)

# --templates: the sheet's templates at true size, a PDF file, without a
# display. Thirty strips take three pages of A4 (the C locale's paper).
set(parts "Model millimetres,Information\n")
foreach(part RANGE 1 30)
    math(EXPR length "${part} * 5")
    string(APPEND parts "${length},part ${part}\n")
endforeach()
file(WRITE ${runtime_dir}/parts.csv "${parts}")
# The pages of a PDF file and their size in points ("595 x 842").
function(check_pdf name pdf pages size)
    execute_process(COMMAND ${PDFINFO} ${pdf} RESULT_VARIABLE status OUTPUT_VARIABLE info
        ERROR_VARIABLE err)
    if(status EQUAL 0 AND info MATCHES "\nPages: +${pages}\n" AND info MATCHES "Page size: +${size} pts")
        message("ok   ${name}: ${pages} pages of ${size} points")
    else()
        message("FAIL ${name}: ${pdf} is not ${pages} pages of ${size} points:\n${info}${err}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()
check(templates ARGS --templates ${runtime_dir}/parts.csv --output ${runtime_dir}/parts.pdf
    DISPLAY none STATUS 0 STDOUT "^$" STDERR empty)
check_pdf(templates ${runtime_dir}/parts.pdf 3 "595 x 842")
check(templates_unusable_display ARGS --templates=${runtime_dir}/list.csv
    --output ${runtime_dir}/list.pdf --scale 1:87.1 DISPLAY unusable STATUS 0 STDOUT "^$"
    STDERR empty)
check_pdf(templates_unusable_display ${runtime_dir}/list.pdf 1 "595 x 842")
check(templates_on_letter ARGS --templates ${runtime_dir}/parts.csv --paper letter
    --output ${runtime_dir}/letter.pdf DISPLAY none STATUS 0 STDOUT "^$" STDERR empty)
check_pdf(templates_on_letter ${runtime_dir}/letter.pdf 3 "612 x 792")
# The paper of the locale: Letter in the United States.
check(templates_on_the_locales_paper ARGS --templates ${runtime_dir}/list.csv
    --output ${runtime_dir}/american.pdf DISPLAY none STATUS 0 STDOUT "^$" STDERR empty
    ENV LC_ALL=en_US.UTF-8)
check_pdf(templates_on_the_locales_paper ${runtime_dir}/american.pdf 1 "612 x 792")
# A file in error: its row and what is wrong, status 2, and no PDF file.
check(templates_error ARGS --templates ${runtime_dir}/bad.csv --output ${runtime_dir}/none.pdf
    DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "bad\\.csv:3: 'Source' is 'Meters'; expected one of Feet, Inches, Millimetres, Model millimetres, Model inches\n$")
if(EXISTS ${runtime_dir}/none.pdf)
    message("FAIL templates_error: none.pdf was created")
    math(EXPR failures "${failures} + 1")
endif()
file(READ ${runtime_dir}/parts.pdf printed HEX)
check(templates_error_keeps_the_output ARGS --templates ${runtime_dir}/fraction.csv
    --output ${runtime_dir}/parts.pdf DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "fraction\\.csv:2: Inches is '3/4', not a number\n$")
file(READ ${runtime_dir}/parts.pdf kept HEX)
if(NOT kept STREQUAL printed)
    message("FAIL templates_error_keeps_the_output: parts.pdf changed")
    math(EXPR failures "${failures} + 1")
endif()
check(templates_missing_input ARGS --templates ${runtime_dir}/missing.csv
    --output ${runtime_dir}/none.pdf DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "missing\\.csv: cannot be opened")
check(templates_output_to_a_folder ARGS --templates ${runtime_dir}/list.csv
    --output ${runtime_dir}/folder.csv DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "folder\\.csv: cannot be written \\(not a regular file \\(a folder\\)\\)\n$")
check(templates_bad_scale ARGS --templates ${runtime_dir}/list.csv --output ${runtime_dir}/none.pdf
    --scale 1:0 DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "--scale '1:0' is not a scale")
check(templates_bad_paper ARGS --templates ${runtime_dir}/list.csv --output ${runtime_dir}/none.pdf
    --paper b5 DISPLAY none STATUS 2 STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --paper 'b5' is not a paper; expected a4 or letter\\.\n$")
if(EXISTS ${runtime_dir}/none.pdf)
    message("FAIL templates_bad_paper: none.pdf was created")
    math(EXPR failures "${failures} + 1")
endif()
check(templates_without_output ARGS --templates ${runtime_dir}/list.csv DISPLAY none STATUS 1
    STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --templates needs --output, the PDF file to write\\.\n$")
check(templates_and_convert ARGS --templates ${runtime_dir}/list.csv --convert ${runtime_dir}/list.csv
    DISPLAY none STATUS 1 STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --convert and --templates cannot go together\\.\n$")
check(templates_to_scale ARGS --templates ${runtime_dir}/list.csv --output ${runtime_dir}/none.pdf
    --to-scale 1:160 DISPLAY none STATUS 1 STDOUT "^$" STDERR "one line"
    STDERR_HAS "^Velmora: --to-scale needs --convert\\.\n$")
check(templates_and_a_file ARGS --templates ${runtime_dir}/list.csv other.csv DISPLAY none
    STATUS 1 STDOUT "^$" STDERR "one line" STDERR_HAS "Unexpected argument 'other\\.csv'")
check(templates_in_help ARGS --help DISPLAY none STATUS 0
    STDOUT "--templates <INPUT>" "--paper <PAPER>" STDERR empty)

# Without options the window opens and stays until closed.
check(no_options DISPLAY offscreen STATUS running STDOUT "^$" STDERR any)
check(qt_option_only ARGS -platform offscreen DISPLAY none STATUS running STDOUT "^$" STDERR any)

file(REMOVE_RECURSE ${runtime_dir})
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} command line case(s) failed")
endif()
