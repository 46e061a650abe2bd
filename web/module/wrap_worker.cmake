# Wraps the module's script, the worker's helpers and the worker's script in
# one function, remtabWorkerMain, whose source text the page starts as a worker:
#   cmake -DMODULE=remtab_module.js -DCOLUMNS=report_columns.js -DWORKER=module_worker.js
#         -DOUTPUT=remtab_worker.js -P wrap_worker.cmake
file(READ ${MODULE} module_script)
file(READ ${COLUMNS} columns_script)
file(READ ${WORKER} worker_script)
file(WRITE ${OUTPUT} "// Made by the build: the WebAssembly module (inside its script) and its worker.
// Not called here: the page starts this function's source as a worker.
function remtabWorkerMain() {
${module_script}
${columns_script}
${worker_script}
}
")
