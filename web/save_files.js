// Saving what the page made: every output format the module offers, of the
// whole file (byte for byte the command-line tool's) or of the rows in view
// (the formats of one line per row), named as the tool names its outputs;
// where two formats share an extension, the later one's name holds its
// format's name too (NAME.broadlink.json beside NAME.json).
"use strict";

const saveFiles = (() => {
  const typeOf = (extension) => (/\.(json)$/.test(extension) ? "application/json"
    : /\.csv$/.test(extension) ? "text/csv" : "text/plain");

  // The end of each format's file name: its extension, or ".NAME" and its
  // extension where a format before it in `formats` has the same extension.
  function suffixesOf(formats) {
    return new Map(formats.map(({ name, extension }, index) => [name,
      formats.slice(0, index).some((before) => before.extension === extension) ? `.${name}${extension}` : extension]));
  }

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

  function saveButton(id, text, title, onSave) {
    const button = document.createElement("button");
    button.type = "button";
    button.id = id;
    button.textContent = text;
    button.title = title;
    button.onclick = onSave;
    return button;
  }

  // Fills `ui` ({whole, view, viewCount}) with a button per format of
  // `formats` ([{name, extension, summary, perRow}]). `source`: {name: the
  // input's name, output(name), rowsOutput(name), say(text)}.
  function showSaves(ui, formats, source) {
    const save = (fileName, extension, bytes) => bytes.then(
      (made) => saveBytes(fileName, made, typeOf(extension)),
      (error) => source.say(`${fileName} could not be made: ${error.message}`, "error"));
    const suffixes = suffixesOf(formats);
    ui.whole.replaceChildren(...formats.map(({ name, extension, summary }) => {
      const fileName = derivedName(source.name, suffixes.get(name));
      return saveButton(`save-${name}`, `${name}: ${fileName}`, summary,
                        () => save(fileName, extension, source.output(name)));
    }));
    ui.view.replaceChildren(...formats.filter((format) => format.perRow).map(({ name, extension, summary }) => {
      const fileName = derivedName(source.name, "-view" + suffixes.get(name));
      return saveButton(`save-view-${name}`, `${name}: ${fileName}`, `${summary}, of the rows in view`,
                        () => save(fileName, extension, source.rowsOutput(name)));
    }));
  }

  // Buttons only where there is something to save: any row for the whole
  // file, a row in view for the rows in view.
  function enableSaves(ui, rowCount, viewLength) {
    for (const button of ui.whole.querySelectorAll("button")) button.disabled = rowCount === 0;
    for (const button of ui.view.querySelectorAll("button")) button.disabled = viewLength === 0;
    ui.viewCount.textContent = String(viewLength);
  }

  return { derivedName, saveBytes, showSaves, enableSaves };
})();
