# The browser build's link and page: twinlink.js + twinlink.wasm + twinlink.data (the packed
# resources) beside the page, its script, the manifest, the icons and the service worker, all in
# the build folder, which is then a folder of static files for any web host.
set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(TWINLINK_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page's static files are written to")
set_target_properties(twinlink PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TWINLINK_WEB_OUT})

# The packed resources are the browser's copy of resources/: pictures as WebP, sound effects as
# Ogg Vorbis (tools/assets/webresources.py), remade when a resource or the script changes.
set(web_resources ${CMAKE_BINARY_DIR}/web-resources)
set(web_resources_stamp ${CMAKE_BINARY_DIR}/web-resources.stamp)
file(GLOB_RECURSE web_resource_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
add_custom_command(OUTPUT ${web_resources_stamp}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/assets/webresources.py
          --resources ${CMAKE_SOURCE_DIR}/resources --out ${web_resources}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_resources_stamp}
  DEPENDS ${web_resource_inputs} ${CMAKE_SOURCE_DIR}/tools/assets/webresources.py
  COMMENT "The browser's resources: pictures as WebP, sounds as Ogg Vorbis"
  VERBATIM)
add_custom_target(twinlink_web_resources DEPENDS ${web_resources_stamp})
add_dependencies(twinlink twinlink_web_resources)
set_property(TARGET twinlink APPEND PROPERTY LINK_DEPENDS ${web_resources_stamp})

target_link_options(twinlink PRIVATE
  "SHELL:--preload-file ${web_resources}@/resources"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--js-library ${web_dir}/library.js"
  -lidbfs.js
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  # The 2D renderer uses no WebGL extension: switching on every one the browser offers costs a
  # round trip to its GPU process each at start.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS,addRunDependency,removeRunDependency]"
  # SDL's audio needs these JS helpers; given by file, as a $ does not pass through make.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json")
set_property(TARGET twinlink APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/library.js)

# The page's static files, and the service worker stamped with a version made from every file it
# caches, so a new build is a new version. Run at every build: a change to the page alone (no
# relink) must reach the site too; files that did not change are not touched.
set(web_static index.html app.js manifest.webmanifest icons/icon-192.png icons/icon-512.png)
add_custom_target(twinlink_site ALL
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${web_dir} -DOUT_DIR=$<TARGET_FILE_DIR:twinlink>
          "-DSTATIC=${web_static}" -P ${web_dir}/stamp.cmake
  DEPENDS twinlink
  VERBATIM)
