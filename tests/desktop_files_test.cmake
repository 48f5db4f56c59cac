# Checks that the desktop entry, the metainfo, the icons, the screenshot and
# the build agree: one id names them all, the entry starts the program the
# metainfo provides, the newest release is the project's version, and each
# picture has the size its name or the metainfo gives.
#   cmake -DSOURCE=<source dir> -DVERSION=<project version> -P desktop_files_test.cmake
cmake_minimum_required(VERSION 3.25)

set(id app.velmora.Velmora)
set(data ${SOURCE}/data)
set(failures)

function(fail message)
    message("FAIL ${message}")
    set(failures ${failures} "${message}" PARENT_SCOPE)
endfunction()

# The width and height of a PNG file, from its header.
function(png_size path out)
    file(READ "${path}" header HEX OFFSET 16 LIMIT 8)
    string(SUBSTRING "${header}" 0 8 width_hex)
    string(SUBSTRING "${header}" 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

# The desktop entry.
file(STRINGS ${data}/${id}.desktop entry)
foreach(expected "Exec=velmora %f" "MimeType=text/csv;" "Icon=${id}" "Type=Application" "Terminal=false")
    if(NOT expected IN_LIST entry)
        fail("${id}.desktop lacks the line ${expected}")
    endif()
endforeach()

# The licence: the program's, and the same in the Debian copyright file.
file(STRINGS ${SOURCE}/LICENSE licence LIMIT_COUNT 2)
if(NOT licence MATCHES "GNU GENERAL PUBLIC LICENSE;[ ]*Version 3, 29 June 2007")
    fail("LICENSE is not the GNU General Public License version 3")
endif()
file(READ ${data}/copyright copyright)
if(NOT copyright MATCHES "\nLicense: GPL-3.0-or-later\n")
    fail("data/copyright does not give GPL-3.0-or-later")
endif()

# The metainfo.
file(READ ${data}/${id}.metainfo.xml metainfo)
foreach(pattern
        "<id>${id}</id>"
        "<launchable type=\"desktop-id\">${id}\\.desktop</launchable>"
        "<provides>[ \n]*<binary>velmora</binary>"
        "<content_rating type=\"oars-[0-9.]+\""
        "<project_license>GPL-3.0-or-later</project_license>")
    if(NOT metainfo MATCHES "${pattern}")
        fail("${id}.metainfo.xml does not match ${pattern}")
    endif()
endforeach()
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([0-9-]+)\"")
    fail("${id}.metainfo.xml has no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("the newest release in ${id}.metainfo.xml is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
if(metainfo MATCHES "<image type=\"source\" width=\"([0-9]+)\" height=\"([0-9]+)\">[^<]*/velmora\\.png<")
    png_size(${SOURCE}/docs/velmora.png shot)
    if(NOT shot STREQUAL "${CMAKE_MATCH_1}x${CMAKE_MATCH_2}")
        fail("docs/velmora.png is ${shot}, the metainfo says ${CMAKE_MATCH_1}x${CMAKE_MATCH_2}")
    endif()
else()
    fail("${id}.metainfo.xml has no screenshot of velmora.png with its size")
endif()

# The icons.
file(READ ${data}/${id}.svg svg)
if(NOT svg MATCHES "<svg [^>]*viewBox=\"0 0 128 128\"")
    fail("${id}.svg is not a square 128 by 128 drawing")
endif()
foreach(size 16 24 32 48 64 128 256)
    png_size(${data}/icons/${size}.png actual)
    if(NOT actual STREQUAL "${size}x${size}")
        fail("data/icons/${size}.png is ${actual}")
    endif()
endforeach()

list(LENGTH failures count)
if(count GREATER 0)
    message(FATAL_ERROR "${count} check(s) failed")
endif()
message("the desktop entry, the metainfo and the icons agree")
