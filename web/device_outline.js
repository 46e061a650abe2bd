// The outline beside the table: the top-level lists, their devices and each
// device's panels, to open and close, and to show only the rows of one.
"use strict";

const deviceOutline = (() => {
  // The top-level lists by the report's Top texts, named as the remote names them.
  const listNames = { H: "Home list", "": "Middle list", M: "Macro list" };

  // A scope's name and its number of rows, as text.
  function nameAndCount(label, count) {
    const name = document.createElement("span");
    name.className = "scope-name";
    name.textContent = label;
    const rows = document.createElement("span");
    rows.className = "scope-count";
    rows.textContent = String(count);
    return [name, rows];
  }

  function scopeButton(label, count, scope, onScope) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "scope";
    button.append(...nameAndCount(label, count));
    button.onclick = () => onScope(scope, button);
    return button;
  }

  function panelLabel(name) {
    return name === "" ? "(keys of the device)" : name;
  }

  function summaryOf(label, count) {
    const summary = document.createElement("summary");
    summary.append(...nameAndCount(label, count));
    return summary;
  }

  // A device: its name opens and closes it; inside, the whole device and
  // each of its panels to choose, built when it is first opened (a large
  // file has thousands of devices).
  function deviceNode(group, groupIndex, onScope) {
    const node = document.createElement("details");
    node.className = "device";
    const summary = summaryOf(group.device === "" ? "(no name)" : group.device, group.rows);
    node.append(summary);
    summary.onclick = () => {
      if (node.childElementCount > 1) return;
      const choices = document.createElement("ul");
      const whole = document.createElement("li");
      whole.append(scopeButton("All of the device", group.rows, { group: groupIndex, panel: -1 }, onScope));
      choices.append(whole);
      group.panels.forEach((panel, panelIndex) => {
        const item = document.createElement("li");
        item.append(scopeButton(panelLabel(panel.name), panel.rows, { group: groupIndex, panel: panelIndex },
                                onScope));
        choices.append(item);
      });
      node.append(choices);
    };
    return node;
  }

  function listNode(top) {
    const node = document.createElement("details");
    node.className = "list";
    node.open = true;
    const summary = document.createElement("summary");
    summary.textContent = listNames[top] ?? "List " + top;
    node.append(summary);
    return node;
  }

  // Fills `container` from the outline of reportRows.parseReport.
  // `onScope(scope)` hears the rows chosen: null for all, else {group, panel}.
  function showOutline(container, outline, totalRows, onScope) {
    let current = null;
    const choose = (scope, button) => {
      if (current !== null) current.removeAttribute("aria-current");
      current = button;
      button.setAttribute("aria-current", "true");
      onScope(scope);
    };
    const all = scopeButton("All rows", totalRows, null, choose);
    all.classList.add("scope-all");
    const parts = [all];
    let list = null;
    outline.groups.forEach((group, groupIndex) => {
      if (list === null || list.dataset.top !== group.top) {
        list = listNode(group.top);
        list.dataset.top = group.top;
        parts.push(list);
      }
      list.append(deviceNode(group, groupIndex, choose));
    });
    container.replaceChildren(...parts);
    all.setAttribute("aria-current", "true");
    current = all;
  }

  return { showOutline };
})();
