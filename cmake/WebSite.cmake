# The browser's site: game.js, game.wasm and game.data (the assets and the two fonts, packed) with
# the page's own files from web/, gathered into ${PROJECT_BINARY_DIR}/site by the `site` target.
# Static files only: any web host serves them (README, "The game in a browser").
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(game PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,addRunDependency,removeRunDependency]
  -sENVIRONMENT=web
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  # (SHELL: keeps each flag with its file: CMake would fold repeated flags into one.)
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_target_properties(game PROPERTIES SUFFIX ".js" LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${WEB_ASSETS})

file(GLOB WEB_PAGE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_target(site ALL
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/make_site.py ${PROJECT_SOURCE_DIR}/web ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/site
  DEPENDS game ${WEB_PAGE} ${PROJECT_SOURCE_DIR}/tools/web/make_site.py
  COMMENT "Gathering the site into ${PROJECT_BINARY_DIR}/site")
