// Saving, sharing and coming back to an order. The order lives in the address's fragment
// ("#zakazka=" and the saved order's JSON, percent-encoded), so that a link or a bookmark reopens
// it, and in the browser's storage, so that a reload or the next visit finds the last one; the
// saved-order file (*.tqz.json) is the desktop program's own. Everything goes through the order
// form's TessaroquintPage; the service worker that keeps the page usable offline is registered
// here too.
"use strict";

(function () {
    const page = window.TessaroquintPage;
    const StorageKey = "tessaroquint.zakazka";
    // The order a reload of this tab comes back to: the address being reloaded may still hold
    // the order from before the last pause in typing.
    const ReloadKey = "tessaroquint.obnoveni";
    const FileName = "zakazka.tqz.json";
    // Typing settles before the address and the storage follow the form.
    const SaveDelay = 400;

    const $ = (id) => document.getElementById(id);

    // What the order's buttons or a link did, or why they could not, beside the buttons.
    function showMessage(message) {
        $("ZpravaZakazky").textContent = message;
    }

    let tracking = false; // the form shows the order to keep (not the start form before a restore)
    let changed = false; // since the page was opened, by the customer
    let pending = null;

    function pageAddress() {
        return location.href.replace(/#.*$/, "");
    }

    // Puts the order the form shows in the address and the storage, and returns it; null when the
    // form holds no valid order (a field with a broken character), and the last one stays kept.
    function keepOrder() {
        clearTimeout(pending);
        pending = null;
        const order = page.savedOrder();
        if (order.error !== undefined)
            return null;
        if (location.hash !== "#" + order.fragment)
            history.replaceState(history.state, "", "#" + order.fragment);
        try {
            localStorage.setItem(StorageKey, order.saved);
        } catch (error) {
            // Storage off or full: the address still holds the order.
        }
        return order;
    }

    let lastChange = 0;

    // One timer for a run of keys rather than a new one at each key, which the keystroke would
    // pay for: when it runs out before typing has paused, it waits for the rest.
    function keepWhenSettled() {
        const rest = lastChange + SaveDelay - performance.now();
        if (rest > 0)
            pending = setTimeout(keepWhenSettled, rest);
        else
            keepOrder();
    }

    function orderChanged() {
        if (!tracking)
            return;
        changed = true;
        lastChange = performance.now();
        if (pending === null)
            pending = setTimeout(keepWhenSettled, SaveDelay);
    }

    // "Chybná položka" names the field at fault, as the desktop program does.
    function problem(read) {
        return read.field ? `Chybná položka: ${read.field} (${read.error}).`
            : `Nejde o uloženou zakázku (${read.error}).`;
    }

    // The order in the address, if it holds one; true when it was entered in the form.
    function openFragment() {
        const fragment = location.hash.replace(/^#/, "");
        if (!fragment.startsWith("zakazka="))
            return false;
        // Refused before it is decoded: the fields it would fill hold far less.
        const limit = page.limits().fragment;
        if (fragment.length > limit) {
            showMessage(`Zakázku z odkazu nelze otevřít: odkaz je příliš dlouhý (${fragment.length} `
                + `znaků, odkaz na zakázku jich má nejvýše ${limit}). Formulář zůstal beze změny.`);
            return false;
        }
        const read = page.applySavedOrder(fragment, true);
        if (read.error !== undefined) {
            showMessage("Zakázku z odkazu nelze otevřít: odkaz je neúplný nebo "
                + "poškozený. " + problem(read) + " Formulář zůstal beze změny.");
            return false;
        }
        return true;
    }

    // The order this tab showed when it was left, if this visit reloads it.
    function reloadedOrder() {
        try {
            const left = sessionStorage.getItem(ReloadKey);
            sessionStorage.removeItem(ReloadKey);
            const [visit] = performance.getEntriesByType("navigation");
            return visit && visit.type === "reload" ? left : null;
        } catch (error) {
            return null;
        }
    }

    function restore() {
        const reloaded = reloadedOrder();
        let restored = reloaded !== null
            && page.applySavedOrder(reloaded, false).error === undefined;
        if (!restored)
            restored = openFragment();
        if (!restored && !location.hash.startsWith("#zakazka=")) {
            let saved = null;
            try {
                saved = localStorage.getItem(StorageKey);
            } catch (error) {
                saved = null;
            }
            if (saved !== null) {
                const read = page.applySavedOrder(saved, false);
                restored = read.error === undefined;
                // A price list without the saved material or term: the form starts afresh.
                if (!restored) {
                    showMessage("Naposledy zadanou zakázku nelze obnovit. "
                        + problem(read));
                }
            }
        }
        tracking = true;
        if (restored)
            keepOrder();
    }

    function OdkazNaZakazkuClick() {
        const order = keepOrder();
        if (!order) {
            showMessage("Zakázku nelze uložit: " + page.savedOrder().error);
            return;
        }
        const link = pageAddress() + "#" + order.fragment;
        page.copyToClipboard(link).then(() => showMessage("Odkaz na zakázku je ve schránce."),
            () => showMessage("Odkaz se nepodařilo zkopírovat do schránky; "
                + "zkopírujte ho prosím z adresního řádku."));
    }

    function UlozitZakazkuClick() {
        const order = keepOrder();
        if (!order) {
            showMessage("Zakázku nelze uložit: " + page.savedOrder().error);
            return;
        }
        const file = URL.createObjectURL(new Blob([order.saved], { type: "application/json" }));
        const link = document.createElement("a");
        link.href = file;
        link.download = FileName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(file), 1000);
        showMessage(`Zakázka je uložena do staženého souboru ${FileName}.`);
    }

    async function fileChosen(event) {
        const input = event.target;
        const file = input.files[0];
        // The same file may be chosen again after a change.
        input.value = "";
        if (!file)
            return;
        const cannot = `Zakázku ze souboru ${file.name} nelze otevřít. `;
        if (file.size > page.limits().file) {
            showMessage(cannot + "Soubor je na uloženou zakázku příliš velký.");
            return;
        }
        let bytes;
        try {
            bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
            showMessage(cannot + "Soubor nelze přečíst.");
            return;
        }
        const read = page.applySavedOrder(bytes, false);
        if (read.error !== undefined) {
            showMessage(cannot + problem(read) + " Formulář zůstal beze změny.");
            return;
        }
        keepOrder();
        showMessage(`Zakázka je otevřena ze souboru ${file.name}.`);
    }

    // Without a price list an order names materials and terms the page does not know.
    page.whenUnpriced(() => {
        const why = "Zakázku teď nelze sdílet, uložit ani otevřít: bez ceníku stránka nezná "
            + "materiály a termíny, které zakázka uvádí (viz zpráva nahoře).";
        showMessage(why);
        for (const id of ["OdkazNaZakazku", "UlozitZakazku", "OtevritZakazku"]) {
            $(id).title = why;
            $(id).setAttribute("aria-describedby", "ZpravaZakazky");
        }
    });
    page.onChange(orderChanged);
    page.whenReady(() => {
        restore();
        for (const id of ["OdkazNaZakazku", "UlozitZakazku", "OtevritZakazku"])
            $(id).disabled = false;
    });
    // A link to another order pasted into the address bar of the open page.
    window.addEventListener("hashchange", () => {
        if (tracking && openFragment())
            keepOrder();
    });
    // Leaving the page keeps what was typed last, also for a reload of the address as it was.
    window.addEventListener("pagehide", () => {
        if (!changed)
            return;
        const order = keepOrder();
        try {
            if (order)
                sessionStorage.setItem(ReloadKey, order.saved);
        } catch (error) {
            // Storage off: a reload comes back to the address's order.
        }
    });
    $("OdkazNaZakazku").addEventListener("click", OdkazNaZakazkuClick);
    $("UlozitZakazku").addEventListener("click", UlozitZakazkuClick);
    $("OtevritZakazku").addEventListener("click", () => $("SouborZakazky").click());
    $("SouborZakazky").addEventListener("change", fileChosen);

    // Offline use and installation; a browser without service workers prices online all the same.
    // Registered once the form is priced and the page has said so: the worker's first install
    // fetches every file of the site again, which would otherwise compete with the page's own
    // first load.
    if ("serviceWorker" in navigator) {
        page.whenReady(() => setTimeout(
            () => navigator.serviceWorker.register("sw.js").catch(() => {})));
    }
})();
