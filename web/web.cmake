# The browser build's link and page: twinlink.js + twinlink.wasm + twinlink.data (the packed
# resources) beside the page, its script, the manifest, the icons and the service worker, all in
# the build folder, which is then a folder of static files for any web host.
set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(TWINLINK_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page's static files are written to")
set_target_properties(twinlink PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TWINLINK_WEB_OUT})
target_link_options(twinlink PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/LICENSES.md"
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
set_property(TARGET twinlink APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js)

# The page's static files, and the service worker stamped with a version made from every file it
# caches, so a new build is a new version. Run at every build: a change to the page alone (no
# relink) must reach the site too; files that did not change are not touched.
set(web_static index.html app.js manifest.webmanifest icons/icon-192.png icons/icon-512.png)
add_custom_target(twinlink_site ALL
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${web_dir} -DOUT_DIR=$<TARGET_FILE_DIR:twinlink>
          "-DSTATIC=${web_static}" -P ${web_dir}/stamp.cmake
  DEPENDS twinlink
  VERBATIM)
