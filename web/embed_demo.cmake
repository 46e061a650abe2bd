# Builds the bundled demo into the page, so that "Try the demo" needs no file
# and no request: the demo configuration's bytes as hex digits in a script.
#   cmake -DDEMO=demo.cfg -DOUTPUT=demo_configuration.js -P embed_demo.cmake
file(READ ${DEMO} demo_hex HEX)
get_filename_component(demo_name ${DEMO} NAME)
file(WRITE ${OUTPUT} "// Made by the build from the bundled demo configuration (${demo_name}).
\"use strict\";

const demoConfiguration = {
  name: \"${demo_name}\",
  hex: \"${demo_hex}\",
};
")
