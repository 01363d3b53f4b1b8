// The remote page: polls the display's state and sends each change as JSON.
// Every text from the display is shown with textContent, never as markup.
"use strict";

(function () {
  const POLL_MS = 500;

  let state = null;
  let polling = null;
  let busy = false;
  // Counts the changes sent: a poll answered across a change carries the
  // state from before it and would undo the box the operator just ticked.
  let changesSent = 0;
  // The secret of this device's own pairing request, while it waits.
  let ticket = null;
  let ticketTimer = null;
  let ticketExpires = 0;
  // The description of the controls now built.
  let builtControls = null;

  const $ = (id) => document.getElementById(id);

  function showMessage(element, text, isError) {
    element.textContent = text || "";
    element.classList.toggle("error", !!isError);
  }

  async function call(method, path, body) {
    const options = { method: method, credentials: "same-origin", headers: {} };
    if (body !== undefined) {
      options.headers["Content-Type"] = "application/json";
      options.body = JSON.stringify(body);
    }
    const response = await fetch(path, options);
    let data = {};
    try { data = await response.json(); } catch (e) { data = {}; }
    return { status: response.status, data: data };
  }

  function setLink(text, cls) {
    const link = $("link");
    link.textContent = text;
    link.className = "link " + (cls || "");
  }

  async function poll() {
    if (busy) return;
    const changesBefore = changesSent;
    try {
      const answer = await call("GET", "/api/state");
      if (changesBefore !== changesSent) return;
      if (answer.status === 401) {
        showPairing();
      } else if (answer.status === 200) {
        render(answer.data);
      } else {
        setLink("Réponse inattendue de l'écran (" + answer.status + ")", "off");
      }
    } catch (e) {
      setLink("Écran injoignable", "off");
    }
  }

  function showPairing() {
    state = null;
    $("remote").hidden = true;
    $("pairing").hidden = false;
    setLink("Appareil non appairé", "off");
  }

  // --- pairing ---------------------------------------------------------

  function endRequest(text, isError) {
    ticket = null;
    clearInterval(ticketTimer);
    ticketTimer = null;
    $("pairWait").hidden = true;
    $("askPairing").disabled = false;
    showMessage($("pairingMessage"), text, isError);
  }

  async function askPairing() {
    const answer = await call("POST", "/api/pair/request", {});
    if (answer.status !== 202) {
      showMessage($("pairingMessage"), answer.data.error || "Refusé (" + answer.status + ")", true);
      return;
    }
    ticket = answer.data.request;
    ticketExpires = Date.now() + answer.data.expiresIn * 1000;
    $("pairCode").textContent = answer.data.shownCode;
    $("pairWait").hidden = false;
    $("askPairing").disabled = true;
    showMessage($("pairingMessage"), "");
    clearInterval(ticketTimer);
    ticketTimer = setInterval(collect, 1000);
    collect();
  }

  // Asks whether the display answered this device's request.
  async function collect() {
    if (!ticket) return;
    const left = Math.max(0, Math.round((ticketExpires - Date.now()) / 1000));
    $("pairExpiry").textContent = "Demande valable encore " + left + " s";
    try {
      const answer = await call("POST", "/api/pair", { request: ticket });
      if (answer.status === 202) return;
      if (answer.status === 200) {
        endRequest("");
        poll();
      } else {
        endRequest(answer.data.error || "Refusé (" + answer.status + ")", true);
      }
    } catch (e) {
      $("pairExpiry").textContent = "Écran injoignable";
    }
  }

  function since(time) {
    const minutes = Math.round((Date.now() - time) / 60000);
    if (minutes < 1) return "à l'instant";
    if (minutes < 60) return "il y a " + minutes + " min";
    const hours = Math.round(minutes / 60);
    if (hours < 48) return "il y a " + hours + " h";
    return "il y a " + Math.round(hours / 24) + " jours";
  }

  function item(texts, buttons) {
    const li = document.createElement("li");
    texts.forEach((t) => {
      const span = document.createElement("span");
      span.textContent = t.text;
      if (t.cls) span.className = t.cls;
      li.appendChild(span);
    });
    buttons.forEach((b) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = b.text;
      if (b.cls) button.className = b.cls;
      button.addEventListener("click", b.action);
      li.appendChild(button);
    });
    return li;
  }

  // Lists rebuilt only when they change, so that a button is not replaced
  // under the finger.
  function renderList(list, key, build) {
    if (list.dataset.key === key) return;
    list.dataset.key = key;
    list.textContent = "";
    build(list);
  }

  async function send(path, body) {
    busy = true;
    ++changesSent;
    try {
      const answer = await call("POST", path, body);
      if (answer.status === 200 && answer.data.settings) {
        showMessage($("message"), "");
        render(answer.data);
      } else if (answer.status === 200 || answer.status === 401) {
        poll();
      } else {
        showMessage($("message"), answer.data.error || "Refusé (" + answer.status + ")", true);
      }
    } catch (e) {
      showMessage($("message"), "Écran injoignable", true);
    } finally {
      busy = false;
    }
  }

  function renderPairing(pairing) {
    $("requestsSection").hidden = pairing.requests.length === 0;
    renderList($("requests"), JSON.stringify(pairing.requests.map((r) => r.id)), (list) => {
      pairing.requests.forEach((r) => {
        list.appendChild(item(
          [{ text: r.device + ", " + r.address }, { text: r.shownCode, cls: "code" }],
          [{ text: "Accepter", action: () => send("/api/pair/answer", { request: r.id, accept: true }) },
           { text: "Refuser", cls: "secondary",
             action: () => send("/api/pair/answer", { request: r.id, accept: false }) }]));
      });
    });
    const minutes = Math.floor(Date.now() / 60000);
    renderList($("devices"), JSON.stringify([pairing.devices, minutes]), (list) => {
      pairing.devices.forEach((d) => {
        const who = d.device + (d.thisDevice ? " (cet appareil)" : "");
        list.appendChild(item(
          [{ text: who + " · " + (d.address || "adresse inconnue") + " · " + since(d.lastSeen) }],
          [{ text: "Oublier", cls: "secondary",
             action: () => send("/api/devices/forget", { device: d.id }) }]));
      });
    });
  }

  // --- rendering -------------------------------------------------------

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // Only at the limit: says why the typed letters no longer appear.
  function showMarqueeLimit() {
    const field = $("marquee");
    $("marqueeLimit").hidden = field.value.length < field.maxLength;
  }

  function render(data) {
    state = data;
    $("pairing").hidden = true;
    $("remote").hidden = false;
    setLink("Appareil appairé", "on");

    $("connected").textContent = data.connected ? "Connecté" : "Non connecté";
    $("status").textContent = data.status;
    $("title").textContent = data.title || "—";
    // The display names its document types and what the operator reads of them.
    const typeOf = (name) => data.documentTypes.find((type) => type.name === name);
    const shownType = typeOf(data.documentType);
    $("documentType").textContent = shownType ? shownType.label : data.documentType || "—";
    $("categories").textContent = data.categories.length ? data.categories.join(", ") : "—";

    const settings = data.settings;
    buildControls(data.controls);
    document.querySelectorAll(".stepper").forEach((stepper) => {
      const name = stepper.dataset.setting;
      setText(stepper.querySelector(".value"), data.shownText[name]);
      // A button that would change nothing is off, at either end.
      stepper.querySelector(".minus").disabled = stepTarget(data, name, -1) === settings[name];
      stepper.querySelector(".plus").disabled = stepTarget(data, name, 1) === settings[name];
    });
    document.querySelectorAll("input[type=checkbox][data-setting]").forEach((box) => {
      box.checked = !!settings[box.dataset.setting];
    });
    setText($("marqueeLimit"), (data.labels.marquee || {}).limitNotice || "");
    // The operator's typing is not overwritten by the next poll.
    $("marquee").maxLength = data.limits.marquee.maxLength;
    if (document.activeElement !== $("marquee")) $("marquee").value = settings.marquee;
    showMarqueeLimit();

    renderChoices($("types"), data.documentTypes.map((type) => type.name),
                  settings.shownDocumentTypes, (name) => typeOf(name).choiceLabel,
                  "shownDocumentTypes");
    const categories = data.categories.slice();
    settings.shownCategories.forEach((c) => { if (categories.indexOf(c) < 0) categories.push(c); });
    renderChoices($("shownCategories"), categories, settings.shownCategories,
                  (name) => name, "shownCategories");

    const pinned = settings.pinnedServer !== "";
    $("pinText").textContent = pinned
      ? "Cet écran n'écoute que le serveur " + settings.pinnedServer + "."
      : "Cet écran suit tout serveur qui s'annonce sur le réseau.";
    $("pin").textContent = pinned ? "Désépingler" : "Épingler le serveur actuel";
    $("pin").disabled = !pinned && !data.connected;
    renderPairing(data.pairing);
  }

  // Check boxes for a list whose empty value means "all".
  function renderChoices(container, names, chosen, labelOf, setting) {
    const all = chosen.length === 0;
    const key = JSON.stringify([names, chosen]);
    if (container.dataset.key === key) return;
    container.dataset.key = key;
    container.textContent = "";
    if (!names.length) {
      container.textContent = "Aucune catégorie dans le document actuel";
      return;
    }
    names.forEach((name) => {
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.checked = all || chosen.indexOf(name) >= 0;
      box.addEventListener("change", () => {
        const current = all ? names.slice() : chosen.slice();
        const next = box.checked ? current.concat([name]) : current.filter((n) => n !== name);
        const unique = next.filter((n, i) => next.indexOf(n) === i);
        // Every one chosen is the same as none: all.
        const value = names.every((n) => unique.indexOf(n) >= 0) ? [] : unique;
        change(setting, value);
      });
      label.appendChild(box);
      label.appendChild(document.createTextNode(" " + labelOf(name)));
      container.appendChild(label);
    });
  }

  // --- changes ---------------------------------------------------------

  async function change(setting, value) {
    const body = {};
    body[setting] = value;
    busy = true;
    ++changesSent;
    try {
      const answer = await call("PUT", "/api/settings", body);
      if (answer.status === 200) {
        showMessage($("message"), "");
        render(answer.data);
      } else if (answer.status === 401) {
        showPairing();
      } else {
        showMessage($("message"), answer.data.error || "Refusé (" + answer.status + ")", true);
        if (state) render(state);
      }
    } catch (e) {
      showMessage($("message"), "Écran injoignable", true);
    } finally {
      busy = false;
    }
  }

  // Where "+" (direction 1) or "−" (-1) takes a setting: the display says,
  // by the rule it checks the change against.
  function stepTarget(data, name, direction) {
    return data.steps[name][direction > 0 ? "plus" : "minus"];
  }

  // --- the display's controls ------------------------------------------

  // The display describes its steppers and check boxes, names them and
  // writes their figures as its panel does: the page writes no label or unit
  // of its own. Built again only when the description changes.
  function buildControls(controls) {
    const key = JSON.stringify(controls);
    if (builtControls === key) return;
    builtControls = key;
    const containers = new Map();
    document.querySelectorAll("[data-section]").forEach((container) => {
      container.textContent = "";
      containers.set(container.dataset.section, container);
    });
    controls.forEach((control) => {
      const container = containers.get(control.section);
      if (!container) return;
      if (control.kind === "stepper") {
        container.appendChild(stepper(control));
      } else if (control.kind === "switch" && control.grouped) {
        // Side by side with the switches just before it, as on the panel.
        let group = container.lastElementChild;
        if (!group || !group.classList.contains("switches")) {
          group = document.createElement("div");
          group.className = "switches";
          container.appendChild(group);
        }
        group.appendChild(checkBox(control));
      } else if (control.kind === "switch") {
        const line = checkBox(control);
        line.className = "switch";
        container.appendChild(line);
      }
    });
  }

  function stepper(control) {
    const name = control.key;
    const row = document.createElement("div");
    row.className = "stepper";
    row.dataset.setting = name;
    const label = document.createElement("span");
    label.className = "label";
    label.textContent = control.label;
    const minus = document.createElement("button");
    minus.type = "button";
    minus.textContent = "−";
    minus.className = "minus";
    minus.setAttribute("aria-label", control.name + " moins");
    const value = document.createElement("span");
    value.className = "value";
    const plus = document.createElement("button");
    plus.type = "button";
    plus.textContent = "+";
    plus.className = "plus";
    plus.setAttribute("aria-label", control.name + " plus");
    minus.addEventListener("click", () => { if (state) change(name, stepTarget(state, name, -1)); });
    plus.addEventListener("click", () => { if (state) change(name, stepTarget(state, name, 1)); });
    row.append(label, minus, value, plus);
    return row;
  }

  function checkBox(control) {
    const line = document.createElement("label");
    const box = document.createElement("input");
    box.type = "checkbox";
    box.dataset.setting = control.key;
    box.addEventListener("change", () => change(control.key, box.checked));
    const label = document.createElement("span");
    label.textContent = control.label;
    line.append(box, label);
    return line;
  }

  function wire() {
    $("marquee").addEventListener("input", showMarqueeLimit);
    $("marqueeForm").addEventListener("submit", (event) => {
      event.preventDefault();
      change("marquee", $("marquee").value);
      $("marquee").blur();
    });
    $("allCategories").addEventListener("click", () => change("shownCategories", []));
    $("pin").addEventListener("click", () => {
      if (state) change("pinned", state.settings.pinnedServer === "");
    });

    $("askPairing").addEventListener("click", askPairing);

    poll();
    polling = setInterval(poll, POLL_MS);
  }

  document.addEventListener("DOMContentLoaded", wire);
})();
