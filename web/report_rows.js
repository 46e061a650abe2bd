// The report's rows as the page shows them: the seventeen fields of each line,
// the kind of each row, and the devices and panels the rows belong to.
"use strict";

const reportRows = (() => {
  // The column names as the report's header line gives them, and the index of each by name;
  // filled when a report is read.
  const columns = [];
  const column = {};

  function takeColumns(header) {
    columns.splice(0, columns.length, ...header.split("\t"));
    columns.forEach((name, index) => { column[name] = index; });
  }

  // A row that some rule or the decoder library interpreted; one whose code
  // nothing interprets (its header and burst words in hex); a fault of the file.
  const Kind = { decode: 0, fallback: 1, error: 2 };
  const kindNames = ["decode", "fallback", "error"];
  const fallbackProtocol = /^[0-9A-F]{4}(?: [0-9A-F]{4}){3,}$/;

  function fieldsOf(line) {
    return line.split("\t");
  }

  function kindOf(protocol) {
    if (protocol.startsWith("ERROR ")) return Kind.error;
    return fallbackProtocol.test(protocol) ? Kind.fallback : Kind.decode;
  }

  // Consecutive rows of one device in one top-level list form a group; its
  // panels are told apart by name (rows of the device's keys have none).
  function addToOutline(outline, fields, row) {
    const top = fields[column.Top];
    const device = fields[column.DevName];
    let group = outline.groups[outline.groups.length - 1];
    if (group === undefined || group.top !== top || group.device !== device) {
      group = { top, device, rows: 0, panels: [], panelIndex: new Map() };
      outline.groups.push(group);
    }
    const panelName = fields[column.Panel];
    let panel = group.panelIndex.get(panelName);
    if (panel === undefined) {
      panel = group.panels.length;
      group.panelIndex.set(panelName, panel);
      group.panels.push({ name: panelName, rows: 0 });
    }
    group.rows += 1;
    group.panels[panel].rows += 1;
    outline.groupOf[row] = outline.groups.length - 1;
    outline.panelOf[row] = panel;
  }

  const kSliceRows = 20000;

  // Splits the report text into rows, slice by slice so that the page stays
  // responsive; `progress` hears the share done (0 to 1).
  async function parseReport(text, progress) {
    const lines = text.split("\n");
    if (lines[lines.length - 1] === "") lines.pop();
    const header = lines.shift() ?? "";
    takeColumns(header);
    const count = lines.length;
    const rows = {
      header, lines, kinds: new Uint8Array(count),
      outline: { groups: [], groupOf: new Int32Array(count), panelOf: new Int32Array(count) },
    };
    for (let start = 0; start < count; start += kSliceRows) {
      const end = Math.min(count, start + kSliceRows);
      for (let row = start; row < end; ++row) {
        const fields = fieldsOf(lines[row]);
        rows.kinds[row] = kindOf(fields[column.Protocol]);
        addToOutline(rows.outline, fields, row);
      }
      progress(end / count);
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return rows;
  }

  return { columns, column, Kind, kindNames, fieldsOf, parseReport };
})();
