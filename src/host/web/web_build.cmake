# The browser build, configured by emcmake into its own folder: the game, the platform and the
# parts of the host a page needs, without SDL2 or libpng (emscripten here has neither). It makes
# rpg-node.js, the program under node for the tests, and site/, the static folder a web server
# serves as it is.
set(RPG_DEMO_DATA "" CACHE PATH "The demo game's data folder, made by the native build")
set(RPG_NATIVE_BUILD "" CACHE PATH "The native build: the page's icons, and the frames the browser tests compare against")
if(NOT IS_DIRECTORY "${RPG_DEMO_DATA}")
  message(FATAL_ERROR "RPG_DEMO_DATA: '${RPG_DEMO_DATA}' is no folder; build the native demo data first (make build)")
endif()

# Usage errors are exceptions, which print instead of aborting only with this.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sASYNCIFY -sALLOW_MEMORY_GROWTH=1)
# Asyncify instruments every function that may be on the stack while the engine sleeps, and
# counts every indirect call and every exception wrapper as one that may. These never are: the
# C library's formatting and files, the C++ library's strings, file system, streams, locales
# and errors, and the run-time type checks. Left out, they and their callers that reach no sleep
# otherwise stay plain code, which makes the engine smaller and quicker to start. Each engine
# gets these and its own (leave_out_of_asyncify): a pattern that matches nothing in an engine is
# warned about as it links.
set(never_sleeping
  __vfprintf_internal printf_core pop_arg __fwritex puts fflush fclose __toread __shgetc vsnprintf
  operator.new* __cxa_can_catch __dynamic_cast __cxxabiv1::*
  std::__2::__libcpp_allocate* std::__2::__libcpp_deallocate* std::__2::__shared_count*
  std::__2::basic_string* std::__2::__basic_string_common* std::__2::to_string*
  std::__2::__fs::*
  std::__2::basic_streambuf* std::__2::basic_istream*
  std::__2::basic_ostream* std::__2::basic_ios* std::__2::basic_istringstream*
  std::__2::ostreambuf_iterator* std::__2::ios_base* std::__2::locale* std::__2::ctype*
  std::__2::num_get* std::__2::num_put* std::__2::__num_get* std::__2::__num_put*
  std::__2::numpunct* std::__2::moneypunct* std::__2::money_get* std::__2::money_put*
  std::__2::__money_get* std::__2::__money_put* std::__2::time_get* std::__2::time_put*
  std::__2::__time_get_c_storage* std::__2::messages* std::__2::collate*
  std::__2::error_code* std::__2::error_category* std::__2::system_error*
  std::__2::__system_error_category* std::__2::__generic_error_category*
  std::__2::__iostream_category* std::__2::__do_message* std::__2::__throw_*
  byn$mgfn-shared$std::__2::__throw_*)
function(leave_out_of_asyncify target)  # leave_out_of_asyncify TARGET [ITS OWN PATTERN...]
  set(patterns ${never_sleeping} ${ARGN})
  list(JOIN patterns "\",\"" json)
  set(list_file ${CMAKE_BINARY_DIR}/${target}-never-sleeping.json)
  file(WRITE ${list_file} "[\"${json}\"]\n")
  target_link_options(${target} PRIVATE -sASYNCIFY_REMOVE=@${list_file})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list_file})
endfunction()

rpg_subsystem(host rpg_host_keys rpg_shell)
# Of the shared file code all but the PNG reader and writer, which need libpng.
file(GLOB shared_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/files/*.cpp)
list(FILTER shared_files EXCLUDE REGEX "/indexed_png\\.cpp$")
file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/host/*web_*.cpp)
list(FILTER web_sources EXCLUDE REGEX "/web_main\\.cpp$")
target_sources(rpg_host PRIVATE ${web_sources} ${shared_files})
# The page and node read the data folder they are given; there is no installed demo to fall to.
target_compile_definitions(rpg_host PRIVATE RPG_VERSION="${PROJECT_VERSION}" RPG_DATA_FROM_PROGRAM="")
# The frame hash's library, compiled in from its header: Debian's libxxhash is a native library.
find_file(XXHASH_HEADER xxhash.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${XXHASH_HEADER} DESTINATION ${CMAKE_BINARY_DIR}/xxhash)
target_include_directories(rpg_host PRIVATE ${CMAKE_BINARY_DIR}/xxhash)
# Its inlining hints kept in a build for size: the page and node hash every present of a
# recording, and without them every eight bytes of the picture cost a call.
target_compile_definitions(rpg_host PRIVATE XXH_INLINE_ALL XXH_NO_INLINE_HINTS=0)
# Its vector path, through the SSE2 intrinsics emscripten maps onto wasm SIMD: the same hash as
# the scalar code in about a thirtieth of the time.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/host/picture/frame_hash.cpp
  PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")

# The program under node, reading and writing the real file system.
add_executable(rpg-node src/host/main.cpp)
target_link_libraries(rpg-node PRIVATE rpg_host)
# Compiled at once, from the file: an asynchronous compile would fetch() the .wasm, which Node
# 18 and later offer but cannot point at a file.
target_link_options(rpg-node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
  -sWASM_ASYNC_COMPILATION=0)
leave_out_of_asyncify(rpg-node)

# The page's engine. It holds no game: the page unpacks the zip it plays, so a page sent to play
# another game never downloads the demo.
set(SITE ${CMAKE_BINARY_DIR}/site)
set(PAGE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/host/web/page)
add_executable(rpg src/host/web/web_main.cpp src/host/web/web_text.cpp)
target_link_libraries(rpg PRIVATE rpg_host)
set_target_properties(rpg PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE})
target_link_options(rpg PRIVATE
  -sENVIRONMENT=web -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=callMain,FS -lidbfs.js)
# The page's address is decoded with the C++ library's number parsing.
leave_out_of_asyncify(rpg std::__2::sto*)

# The demo as the game the site plays by default, its files in a folder named for it.
# Its translations (LANG/CODE/) come along.
file(GLOB_RECURSE demo_files CONFIGURE_DEPENDS ${RPG_DEMO_DATA}/*)
set(DEMO_STAGE ${CMAKE_BINARY_DIR}/demo-zip)
add_custom_command(OUTPUT ${SITE}/game.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DEMO_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_STAGE}/demo ${SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${RPG_DEMO_DATA} ${DEMO_STAGE}/demo
  COMMAND ${CMAKE_COMMAND} -E chdir ${DEMO_STAGE} ${CMAKE_COMMAND} -E tar cf ${SITE}/game.zip --format=zip demo
  DEPENDS ${demo_files} VERBATIM)

# The page itself, its icons (drawn from the demo by the native build) and its service worker.
file(GLOB page_files CONFIGURE_DEPENDS ${PAGE_SOURCES}/*)
list(FILTER page_files EXCLUDE REGEX "\\.in$")
set(site_copies)
set(page_names rpg.js rpg.wasm)
foreach(file ${page_files} ${RPG_NATIVE_BUILD}/pictures/icon-192.png ${RPG_NATIVE_BUILD}/pictures/icon-512.png)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${SITE}/${name}
                     DEPENDS ${file} VERBATIM)
  list(APPEND site_copies ${SITE}/${name})
  list(APPEND page_names ${name})
endforeach()
list(JOIN page_names "," page_list)
add_custom_command(OUTPUT ${SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE} -DTEMPLATE=${PAGE_SOURCES}/service-worker.js.in
          -DOUTPUT=${SITE}/service-worker.js -DFILES=${page_list}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/src/host/web/service_worker.cmake
  DEPENDS ${site_copies} rpg ${PAGE_SOURCES}/service-worker.js.in
          ${CMAKE_CURRENT_SOURCE_DIR}/src/host/web/service_worker.cmake VERBATIM)
add_custom_target(site ALL DEPENDS ${site_copies} ${SITE}/service-worker.js ${SITE}/game.zip rpg)

enable_testing()
set(web_test_env "RPG_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};RPG_WEB_DIR=${CMAKE_BINARY_DIR};RPG_BINARY_DIR=${RPG_NATIVE_BUILD}")
file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/*_test.*)
foreach(test ${web_tests})
  get_filename_component(name ${test} NAME_WE)
  get_filename_component(ext ${test} LAST_EXT)
  if(ext STREQUAL ".sh")
    add_test(NAME web_${name} COMMAND bash ${test})
  else()
    add_test(NAME web_${name} COMMAND node ${test})
  endif()
  set_tests_properties(web_${name} PROPERTIES ENVIRONMENT "${web_test_env}")
endforeach()
