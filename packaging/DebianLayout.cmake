# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) over the files staged for the .deb, before the package is
# made: what Debian asks of a packaged game beyond the installed tree of `cmake --install`.
# CPACK_TEMPORARY_DIRECTORY is the package's root; CPACK_TWINLINK_PACKAGING_DIR is packaging/.
set(root "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT EXISTS "${root}/usr/bin/twinlink")
  message(FATAL_ERROR "DebianLayout: ${root}/usr/bin/twinlink was not staged")
endif()

# A game's program lives in /usr/games; the game finds its resources in ../share/twinlink from there.
file(MAKE_DIRECTORY "${root}/usr/games")
file(RENAME "${root}/usr/bin/twinlink" "${root}/usr/games/twinlink")
file(REMOVE_RECURSE "${root}/usr/bin")

# Debian has the game's fonts in fonts-noto-core (a dependency): the resources point at them
# instead of carrying copies, and their licence text goes with that package.
set(fonts "${root}/usr/share/twinlink/resources/Fonts")
foreach(font NotoSans-Regular.ttf NotoSans-Bold.ttf)
  file(REMOVE "${fonts}/${font}")
  file(CREATE_LINK "../../../fonts/truetype/noto/${font}" "${fonts}/${font}" SYMBOLIC)
endforeach()
file(REMOVE "${fonts}/OFL.txt")

# The copyright file, the changelog and the manual page (compressed as Debian's tools do it: no
# name, no time stamp).
set(doc "${root}/usr/share/doc/twinlink")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_TWINLINK_PACKAGING_DIR}/copyright" "${doc}/copyright")
execute_process(COMMAND gzip -9 -n -c "${CPACK_TWINLINK_PACKAGING_DIR}/changelog"
                OUTPUT_FILE "${doc}/changelog.gz" RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "DebianLayout: gzip could not compress the changelog")
endif()
set(man "${root}/usr/share/man/man6")
file(MAKE_DIRECTORY "${man}")
execute_process(COMMAND gzip -9 -n -c "${CPACK_TWINLINK_PACKAGING_DIR}/twinlink.6"
                OUTPUT_FILE "${man}/twinlink.6.gz" RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "DebianLayout: gzip could not compress the manual page")
endif()
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" "${man}/twinlink.6.gz"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
