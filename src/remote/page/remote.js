// The remote page: polls the display's state and sends each change as JSON.
// Every text from the display is shown with textContent, never as markup.
"use strict";

(function () {
  const POLL_MS = 500;
  const TYPE_NAMES = { ranking: "Classements", position: "Positions", matches: "Matchs" };
  const DOCUMENT_TYPES = { ranking: "Classement", position: "Positions", matches: "Matchs" };

  let state = null;
  let polling = null;
  let busy = false;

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
    try {
      const answer = await call("GET", "/api/state");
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

  // --- rendering -------------------------------------------------------

  function stepperText(setting, value) {
    switch (setting) {
      case "speed": return String(Math.round(100000 / value));
      case "fontRatio":
      case "screenMargin": return value + " %";
      case "advertLineCount": return value + " lignes";
      default: return String(value);
    }
  }

  function render(data) {
    state = data;
    $("pairing").hidden = true;
    $("remote").hidden = false;
    setLink("Appareil appairé", "on");

    $("connected").textContent = data.connected ? "Connecté" : "Non connecté";
    $("status").textContent = data.status;
    $("title").textContent = data.title || "—";
    $("documentType").textContent = DOCUMENT_TYPES[data.documentType] || data.documentType || "—";
    $("categories").textContent = data.categories.length ? data.categories.join(", ") : "—";

    const settings = data.settings;
    document.querySelectorAll(".stepper").forEach((stepper) => {
      const name = stepper.dataset.setting;
      stepper.querySelector(".value").textContent = stepperText(name, settings[name]);
    });
    document.querySelectorAll("input[type=checkbox][data-setting]").forEach((box) => {
      // A switch this display does not offer is not shown.
      box.parentElement.hidden = settings[box.dataset.setting] === undefined;
      box.checked = !!settings[box.dataset.setting];
    });
    // The operator's typing is not overwritten by the next poll.
    if (document.activeElement !== $("marquee")) $("marquee").value = settings.marquee;

    renderChoices($("types"), Object.keys(TYPE_NAMES), settings.shownDocumentTypes,
                  (name) => TYPE_NAMES[name], "shownDocumentTypes");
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

  function buildSteppers() {
    document.querySelectorAll(".stepper").forEach((stepper) => {
      const name = stepper.dataset.setting;
      const label = document.createElement("span");
      label.textContent = stepper.dataset.label + " :";
      const minus = document.createElement("button");
      minus.type = "button";
      minus.textContent = "−";
      minus.setAttribute("aria-label", stepper.dataset.label + " moins");
      const value = document.createElement("span");
      value.className = "value";
      const plus = document.createElement("button");
      plus.type = "button";
      plus.textContent = "+";
      plus.setAttribute("aria-label", stepper.dataset.label + " plus");
      // A shorter scroll step is a faster list: plus lowers the duration.
      const sign = name === "speed" ? -1 : 1;
      const step = (direction) => {
        if (!state) return;
        const limits = state.limits[name];
        const next = state.settings[name] + direction * sign * limits.step;
        // On the panel's steps, even from a value stored off them.
        const onStep = limits.min + Math.round((next - limits.min) / limits.step) * limits.step;
        change(name, Math.min(limits.max, Math.max(limits.min, onStep)));
      };
      minus.addEventListener("click", () => step(-1));
      plus.addEventListener("click", () => step(1));
      stepper.append(label, minus, value, plus);
    });
  }

  function wire() {
    buildSteppers();
    document.querySelectorAll("input[type=checkbox][data-setting]").forEach((box) => {
      box.addEventListener("change", () => change(box.dataset.setting, box.checked));
    });
    $("marqueeForm").addEventListener("submit", (event) => {
      event.preventDefault();
      change("marquee", $("marquee").value);
      $("marquee").blur();
    });
    $("allCategories").addEventListener("click", () => change("shownCategories", []));
    $("pin").addEventListener("click", () => {
      if (state) change("pinned", state.settings.pinnedServer === "");
    });

    $("askCode").addEventListener("click", async () => {
      const answer = await call("POST", "/api/pair/request", {});
      if (answer.status === 202) {
        showMessage($("pairingMessage"), "Tapez le code affiché sur l'écran (valable deux minutes).");
        $("code").focus();
      } else {
        showMessage($("pairingMessage"), answer.data.error || "Refusé", true);
      }
    });
    $("codeForm").addEventListener("submit", async (event) => {
      event.preventDefault();
      const answer = await call("POST", "/api/pair", { code: $("code").value.trim() });
      $("code").value = "";
      if (answer.status === 200) {
        showMessage($("pairingMessage"), "");
        poll();
      } else {
        showMessage($("pairingMessage"), answer.data.error || "Refusé", true);
      }
    });

    poll();
    polling = setInterval(poll, POLL_MS);
  }

  document.addEventListener("DOMContentLoaded", wire);
})();
