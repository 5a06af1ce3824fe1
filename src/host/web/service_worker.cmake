# Writes the site's service worker from its template: the list of the page's files and the
# build's name, a hash of those files, so that every change to the page or the engine is a new
# build to the browsers that keep it. Run as cmake -P with SITE, TEMPLATE, OUTPUT and FILES
# (names in SITE, separated by commas).
string(REPLACE "," ";" names "${FILES}")
set(hashes "")
set(quoted "")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)
list(JOIN quoted ", " PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
