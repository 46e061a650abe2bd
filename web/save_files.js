// Saving what the page made: the report, the JSON rows and the LIRC file,
// named as the command-line tool names them.
"use strict";

const saveFiles = (() => {
  // The input's name cut at its last "." (if any), followed by `suffix`.
  function derivedName(inputName, suffix) {
    const dot = inputName.lastIndexOf(".");
    return (dot >= 0 ? inputName.slice(0, dot) : inputName) + suffix;
  }

  // Hands `bytes` to the browser's download as the file `name`.
  function saveBytes(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  return { derivedName, saveBytes };
})();
