# Every text the program shows has a finished translation in every language:
# lupdate reads the sources into a copy of each .ts file, and a text that is
# new there (or one the sources no longer have, or one left unfinished) fails.
#   cmake -DLUPDATE=<lupdate> -DSOURCE=<project root> -DWORK=<scratch folder> -P translations_test.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB ts_files ${SOURCE}/translations/velmora_*.ts)
list(LENGTH ts_files languages)
if(languages LESS 2)
    message(FATAL_ERROR "expected the German and French translations, found: ${ts_files}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures 0)
foreach(ts IN LISTS ts_files)
    get_filename_component(name ${ts} NAME)
    file(COPY ${ts} DESTINATION ${WORK})
    execute_process(
        COMMAND ${LUPDATE} -no-obsolete -locations none ${SOURCE}/src/app ${SOURCE}/src/window
            ${SOURCE}/src/toolkit ${SOURCE}/src/document ${SOURCE}/src/sheet/words.cpp
            -ts ${WORK}/${name}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message("FAIL ${name}: lupdate failed: ${errors}")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    file(READ ${WORK}/${name} updated)
    file(READ ${ts} committed)
    string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"(unfinished|vanished|obsolete)\"" open "${updated}")
    if(open)
        list(JOIN open "\n  " listed)
        message("FAIL ${name}: texts without a finished translation:\n  ${listed}")
        math(EXPR failures "${failures} + 1")
    elseif(NOT updated STREQUAL committed)
        message("FAIL ${name}: lupdate changes the file; run the update_translations target and commit it")
        math(EXPR failures "${failures} + 1")
    else()
        message("ok   ${name}")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} translation file(s) incomplete")
endif()
