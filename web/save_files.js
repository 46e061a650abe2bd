// Saving what the page made: every output format the module offers, of the
// whole file (byte for byte the command-line tool's) or of the rows in view
// (the formats of one line per row), named as the tool names its outputs.
"use strict";

const saveFiles = (() => {
  // How the page names the formats it knows; another format shows its own name.
  const labels = {
    report: "report", json: "JSON", lirc: "LIRC", csv: "CSV", flipper: "Flipper .ir",
    broadlink: "Broadlink", arduino: "Arduino .h",
  };
  const labelOf = (name) => labels[name] ?? name;
  const typeOf = (extension) => (/\.(json)$/.test(extension) ? "application/json"
    : /\.csv$/.test(extension) ? "text/csv" : "text/plain");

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

  function saveButton(id, text, onSave) {
    const button = document.createElement("button");
    button.type = "button";
    button.id = id;
    button.textContent = text;
    button.onclick = onSave;
    return button;
  }

  // Fills `ui` ({whole, view, viewCount}) with a button per format of
  // `formats` ([{name, extension, perRow}]). `source`: {name: the input's
  // name, output(name), rowsOutput(name), viewLength(), say(text)}.
  function showSaves(ui, formats, source) {
    const save = (fileName, extension, bytes) => bytes.then(
      (made) => saveBytes(fileName, made, typeOf(extension)),
      (error) => source.say(`${fileName} could not be made: ${error.message}`));
    ui.whole.replaceChildren(...formats.map(({ name, extension }) =>
      saveButton(`save-${name}`, `${labelOf(name)} (${extension})`,
                 () => save(derivedName(source.name, extension), extension, source.output(name)))));
    ui.view.replaceChildren(...formats.filter((format) => format.perRow).map(({ name, extension }) =>
      saveButton(`save-view-${name}`, `${labelOf(name)} of the rows in view`,
                 () => save(derivedName(source.name, "-view" + extension), extension, source.rowsOutput(name)))));
  }

  // Buttons only where there is something to save: any row for the whole
  // file, a row in view for the rows in view.
  function enableSaves(ui, rowCount, viewLength) {
    for (const button of ui.whole.querySelectorAll("button")) button.disabled = rowCount === 0;
    for (const button of ui.view.querySelectorAll("button")) button.disabled = viewLength === 0;
    ui.viewCount.textContent = String(viewLength);
  }

  return { labelOf, derivedName, saveBytes, showSaves, enableSaves };
})();
