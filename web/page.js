// The order form of the web page. It reads the controls, hands the order to the core compiled to
// WebAssembly (tessaroquint.js) and writes the labels it answers: every figure, list and limit
// comes from the core, nothing is calculated here. The price list is the Tessaroquint.DAT beside
// the page, so the firm changes prices by uploading a new file.
"use strict";

(function () {
    const DataFile = "Tessaroquint.DAT";
    // What the service worker adds to a price list it serves from its copy, without a network.
    const OfflineHeader = "Tessaroquint-Offline";

    // Looked up once: every keystroke walks them.
    let textFieldList = null;
    const textFields = () =>
        (textFieldList ??= document.querySelectorAll("#Tessaroquintform input[type=text]"));
    // The layout of scoring: whole numbers with up and down buttons.
    const SpinFields = ["DrazkaX", "DrazkaY"];
    // Enter walks these in a ring, passing over the lists.
    const EnterNext = { X: "Y", Y: "Pocet", Pocet: "PocetMotivu", PocetMotivu: "X" };

    const $ = (id) => document.getElementById(id);

    let core = null;
    // The fields of an order and of an answer, from the core (the batch calculator's table): each
    // is the element with that id, a radio group the buttons with that name.
    let fields = null; // {order: [{name, kind}], answer: [names]}
    // What an order holds at most, as the window keeps it: {field, file, fragment}.
    let limits = null;

    // Calls an exported core function with UTF-8 string and integer arguments; returns its text.
    function callCore(name, ...args) {
        const allocated = [];
        const passed = args.map((arg) => {
            if (typeof arg !== "string")
                return arg;
            const size = core.lengthBytesUTF8(arg) + 1;
            const pointer = core._malloc(size);
            core.stringToUTF8(arg, pointer, size);
            allocated.push(pointer);
            return pointer;
        });
        try {
            return core.UTF8ToString(core["_" + name](...passed));
        } finally {
            allocated.forEach((pointer) => core._free(pointer));
        }
    }

    // {date} for a whole price list, {warning} for one that lacks lines, {error} when unreadable.
    function loadPriceList({ bytes, modified }) {
        const pointer = core._malloc(Math.max(bytes.length, 1));
        try {
            core.HEAPU8.set(bytes, pointer);
            return JSON.parse(core.UTF8ToString(
                core._loadPriceList(pointer, bytes.length, modified / 1000)));
        } finally {
            core._free(pointer);
        }
    }

    // How each field of an order is read from the form; made once, since every keystroke reads
    // them all.
    let orderReaders = null;

    function fieldReader(field) {
        if (field.kind === "radio") {
            const buttons = Array.from(document.querySelectorAll(`input[name="${field.name}"]`));
            return () => buttons.find((button) => button.checked).id;
        }
        const control = $(field.name);
        if (field.kind === "check")
            return () => control.checked;
        if (field.kind === "list")
            return () => control.selectedIndex;
        return () => control.value;
    }

    // The form as one order line of the batch calculator.
    function readOrder() {
        orderReaders ??= fields.order.map((field) => [field.name, fieldReader(field)]);
        const order = {};
        for (const [name, read] of orderReaders)
            order[name] = read();
        return order;
    }

    // The answer's labels with their elements, found once; the answer's list items are the
    // lists' own.
    let labelList = null;
    const answerLabels = () => (labelList ??= fields.answer.map((name) => [name, $(name)])
        .filter(([, label]) => label.tagName === "OUTPUT"));

    // Half of a UTF-16 surrogate pair, which a paste from a broken source can leave in a field:
    // no character of any text, so the core cannot read the field.
    const LoneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

    // The caption of the first text field that holds no valid text, or null.
    function fieldWithBrokenText() {
        for (const field of textFields()) {
            if (LoneSurrogate.test(field.value)) {
                const label = document.querySelector(`label[for="${field.id}"]`);
                return label ? label.textContent.replace(/\s*:\s*$/, "").trim() : field.id;
            }
        }
        return null;
    }

    function XChange() {
        if (!core)
            return;
        orderChanged();
        const broken = fieldWithBrokenText();
        const priced = broken === null
            ? JSON.parse(callCore("priceOrder", JSON.stringify(readOrder()))) : null;
        window.TessaroquintExplain?.(broken === null && priced.error === undefined
            ? () => callCore("explainOrder", JSON.stringify(readOrder())) : null);
        if (broken !== null || priced.error !== undefined) {
            // No figure of an earlier order stays beside an order that has none.
            for (const [name, label] of answerLabels()) {
                if (name !== "Info")
                    label.value = "";
            }
            $("Info").value = broken !== null
                ? `Pole „${broken}“ obsahuje neplatný znak; zakázku nelze spočítat.`
                : priced.error;
            showSummary({ refused: "" });
            return;
        }
        const answer = priced.labels;
        for (const [name, label] of answerLabels()) {
            // A label the run left as it was (the recommendation after an early end) is null.
            // Unchanged texts are not written again, which keeps the relayout small.
            if (answer[name] !== null && label.value !== answer[name])
                label.value = answer[name];
        }
        showSummary(priced.summary);
    }

    const SummaryFields = {
        SouhrnCelkem: "total", SouhrnBezDPH: "net", SouhrnDPH: "vat", SouhrnZaKus: "perPiece",
        SouhrnExpedice: "dispatch",
    };

    function setText(id, text) {
        if ($(id).textContent !== text)
            $(id).textContent = text;
    }

    // The figures of the order's quote; dashes while it has none, and why where a quote may
    // not be given.
    function showSummary(summary) {
        const refused = summary.refused;
        for (const [id, name] of Object.entries(SummaryFields))
            setText(id, refused === undefined && summary[name] ? summary[name] : "–");
        const note = refused ?? "";
        setText("SouhrnPoznamka", note);
        if ($("SouhrnPoznamka").hidden !== (note === ""))
            $("SouhrnPoznamka").hidden = note === "";
    }

    function selectedText(list) {
        return list.selectedIndex >= 0 ? list.options[list.selectedIndex].text : "";
    }

    function fillList(list, content) {
        list.length = 0;
        for (const item of content.items)
            list.add(new Option(item));
        list.selectedIndex = content.index;
    }

    // Refills material and term for the board type, keeping the choices the new lists hold, then
    // prices the form as it now stands.
    function switchBoardType(doubleSided) {
        if (!core)
            return;
        const lists = JSON.parse(callCore("boardLists", doubleSided ? 1 : 0,
            selectedText($("Material")), selectedText($("Termin"))));
        fillList($("Material"), lists.Material);
        fillList($("Termin"), lists.Termin);
        XChange();
    }

    // Plated-through boards have no prices: say so, then fall back to double-sided.
    function ProkovenaClick() {
        $("Informace").showModal();
    }

    function informaceClosed() {
        $("Oboustranna").checked = true;
        switchBoardType(true);
    }

    function enableFields(ids, enabled) {
        for (const id of ids)
            $(id).disabled = !enabled;
        for (const button of document.querySelectorAll("button[data-spin]")) {
            if (ids.includes(button.dataset.spin))
                button.disabled = !enabled;
        }
    }

    function FrezovaniClick() {
        enableFields(["FR1", "FR2", "FR3"], $("Frezovani").checked);
        XChange();
    }

    function DrazkovaniClick() {
        enableFields(SpinFields, $("Drazkovani").checked);
        XChange();
    }

    function setSpinText(field, text) {
        if (field.value === text)
            return;
        field.value = text;
        XChange();
    }

    function stepSpin(field, steps) {
        if (core)
            setSpinText(field, callCore("spinFieldStepped", field.value, steps));
    }

    // What the quote buttons did, or why they could not, beside them.
    function showActionMessage(message) {
        $("ZpravaAkce").textContent = message;
    }

    // The quote of the form as it stands, with the inquiry link; null when the core refused it,
    // or when the order has no price and the quote is not for the inquiry, which asks the firm.
    function currentQuote(forInquiry = false) {
        const quote = JSON.parse(callCore("quoteText", JSON.stringify(readOrder())));
        if (quote.error !== undefined) {
            showActionMessage(quote.error);
            return null;
        }
        if (!quote.priced && !forInquiry) {
            showActionMessage("Kalkulaci nelze vystavit: zakázku v této podobě nelze vyrobit. "
                + `${quote.noPrice} Cenu Vám rádi sdělíme na dotaz (Odeslat poptávku e-mailem).`);
            return null;
        }
        return quote;
    }

    // Puts `plain` on the clipboard, and `html` beside it for office programs when given. The copy
    // command works on any web host; the clipboard interface, where the command is refused, only
    // on secure ones, and only as text.
    function copyToClipboard(plain, html) {
        let copied = false;
        const onCopy = (event) => {
            event.clipboardData.setData("text/plain", plain);
            if (html !== undefined)
                event.clipboardData.setData("text/html", html);
            event.preventDefault();
            copied = true;
        };
        document.addEventListener("copy", onCopy);
        try {
            document.execCommand("copy");
        } finally {
            document.removeEventListener("copy", onCopy);
        }
        if (copied)
            return Promise.resolve();
        if (!navigator.clipboard)
            return Promise.reject(new Error("no clipboard"));
        return navigator.clipboard.writeText(plain);
    }

    function copyQuote(quote) {
        return copyToClipboard(quote.plain, quote.html);
    }

    const NotCopied = "Kalkulaci se nepodařilo zkopírovat do schránky.";

    function ZkopirovatKalkulaciClick() {
        const quote = currentQuote();
        if (!quote)
            return;
        copyQuote(quote).then(() => showActionMessage("Kalkulace je ve schránce."),
            () => showActionMessage(NotCopied));
    }

    // The quote, not the form, goes to the printer: the print style sheet shows only this.
    function fillPrintedQuote() {
        const place = $("Tisk");
        if (!core || !fields) {
            place.replaceChildren();
            return false;
        }
        const quote = currentQuote();
        if (!quote) {
            // The browser's print command still prints: then it says why there is no quote.
            const why = document.createElement("p");
            why.textContent = $("ZpravaAkce").textContent;
            place.replaceChildren(why);
            return false;
        }
        const printed = new DOMParser().parseFromString(quote.html, "text/html");
        place.replaceChildren(...Array.from(printed.body.childNodes,
            (node) => document.importNode(node, true)));
        return true;
    }

    function TiskPDFClick() {
        if (fillPrintedQuote()) {
            showActionMessage("");
            window.print();
        }
    }

    // Runs before the link is followed, so the link it opens holds the quote of this moment.
    function OdeslatPoptavkuClick(event) {
        if (!core)
            return; // the bare link to the firm's address still serves
        const quote = currentQuote(true);
        if (!quote) {
            event.preventDefault();
            return;
        }
        event.currentTarget.href = quote.mail;
        if (quote.wholeQuote) {
            showActionMessage("");
            return;
        }
        // Mail programs cut longer links: the body asks the customer to paste the quote.
        copyQuote(quote).then(() => showActionMessage("Kalkulace se do odkazu nevešla. Je ve "
            + "schránce: vložte ji prosím do otevřeného e-mailu (Ctrl+V)."),
        () => showActionMessage("Kalkulace se do odkazu nevešla. " + NotCopied
            + " Zkopírujte ji prosím tlačítkem Zkopírovat kalkulaci."));
    }

    // The larger counts that cost less, each with the row and column of its cell. They come by
    // row, then column, named by the row's count and the term's name, as the batch calculator's
    // answer holds them; a repeated term name is told apart by that order.
    function cheaperCells(matrix) {
        let row = -1;
        let column = -1;
        return matrix.Levneji.map((hint) => {
            const found = matrix.Radky.findIndex((line) => line.Pocet === hint.Pocet);
            column = found === row ? column + 1 : 0;
            row = found;
            while (column < matrix.Terminy.length && matrix.Terminy[column] !== hint.Termin)
                ++column;
            return { row, column, hint };
        });
    }

    // The table of the window's dialog: a cell holds the order total with VAT and the price per
    // piece, or says that it cannot be made, with the reason on hover and written out below.
    function showPriceMatrix() {
        const order = readOrder();
        const matrix = JSON.parse(callCore("priceMatrix", JSON.stringify(order)));
        if (matrix.error !== undefined) {
            showActionMessage(matrix.error);
            return;
        }
        const element = $("CenyTabulka");
        element.replaceChildren();
        const head = element.createTHead().insertRow();
        head.appendChild(document.createElement("th")).textContent = "Počet kusů";
        matrix.Terminy.forEach((term, column) => {
            const heading = head.appendChild(document.createElement("th"));
            heading.textContent = term;
            // The latest dispatch day, as the quote gives it.
            const dispatch = matrix.Expedice ? matrix.Expedice[column] : null;
            if (dispatch) {
                const date = heading.appendChild(document.createElement("span"));
                date.className = "expedice";
                date.textContent = `expedice nejpozději ${dispatch}`;
            }
        });
        const body = element.createTBody();
        const reasons = [];
        const cheaper = cheaperCells(matrix);
        const cheaperAt = (row, column) =>
            cheaper.find((cell) => cell.row === row && cell.column === column);
        matrix.Radky.forEach((row, rowIndex) => {
            const line = body.insertRow();
            if (row.Zadano)
                line.className = "zadano";
            const header = line.appendChild(document.createElement("th"));
            header.scope = "row";
            header.textContent = `${row.Pocet} ks` + (row.Zadano ? " (zadáno)" : "");
            row.Ceny.forEach((cell, column) => {
                const place = line.insertCell();
                const button = place.appendChild(document.createElement("button"));
                button.type = "button";
                button.dataset.row = rowIndex;
                button.dataset.column = column;
                if (cell.Chyba === undefined) {
                    button.append(cell.CenaCelkem, document.createElement("br"),
                        `${cell.CenaZaKus} / ks`);
                } else {
                    place.className = "nelze";
                    if (!reasons.includes(cell.Chyba))
                        reasons.push(cell.Chyba);
                    button.textContent = "nelze – na dotaz";
                    button.title = cell.Chyba;
                }
                const found = cheaperAt(rowIndex, column);
                if (found) {
                    const note = button.appendChild(document.createElement("span"));
                    note.className = "levneji";
                    note.textContent = `${found.hint.LevnejsiPocet} ks vyjde levněji`;
                    button.title = `${found.hint.Text} (${found.hint.CenaCelkem})`;
                }
            });
        });
        // The typed count's hints first: they concern the order as it stands.
        const typedRow = matrix.Radky.findIndex((row) => row.Zadano);
        const hintLine = ({ row, column, hint }) => `${hint.Text} (${hint.Termin}: `
            + `${hint.CenaCelkem} místo ${matrix.Radky[row].Ceny[column].CenaCelkem})`;
        const lines = [
            ...cheaper.filter((cell) => cell.row === typedRow).map(hintLine),
            ...cheaper.filter((cell) => cell.row !== typedRow).map(hintLine),
            ...reasons.map((reason) => `Nelze – na dotaz: ${reason}`),
        ];
        $("CenyLevneji").textContent = lines.join("\n");
        // The typed row's count goes back into the form as typed, not as shown.
        $("CenyDialog").matrix = { ...matrix, typedCount: order.Pocet };
        $("CenyDialog").showModal();
        const typed = element.querySelector(".zadano button");
        if (typed) {
            typed.scrollIntoView({ block: "nearest" });
            // Its cell is the first, under the sticky count column: the table starts at its left.
            element.parentElement.scrollLeft = 0;
        }
    }

    // A cell sets its count and term in the form, as the customer would type and pick them. The
    // columns are the terms of the list in its order.
    function priceMatrixCellChosen(event) {
        const button = event.target.closest("button[data-row]");
        if (!button)
            return;
        const matrix = $("CenyDialog").matrix;
        const column = Number(button.dataset.column);
        const row = matrix.Radky[Number(button.dataset.row)];
        $("CenyDialog").close();
        if (column < $("Termin").length)
            $("Termin").selectedIndex = column;
        $("Pocet").value = row.Zadano ? matrix.typedCount : row.Pocet;
        XChange();
        $("Pocet").focus();
    }

    // The explanation of each input that has one: the control's hover text and its description,
    // and a button beside it that shows the text, for touch screens and keyboards.
    function showHelp(texts) {
        for (const [name, text] of Object.entries(texts)) {
            const control = $(name);
            if (!control)
                continue;
            control.title = text;
            const place = document.querySelector(`.napoveda[data-pro~="${name}"]`);
            if (!place)
                continue;
            // Controls that share a place (the two layout fields) share its explanation.
            const id = `Napoveda-${place.dataset.pro.split(" ")[0]}`;
            if (!$(id)) {
                const popis = place.closest(".popis");
                const caption = (popis ? popis.textContent
                    : control.labels && control.labels.length > 0 ? control.labels[0].textContent
                        : name).replace(/\s*:\s*$/, "").trim();
                const hint = document.createElement("p");
                hint.id = id;
                hint.className = "vysvetleni";
                hint.hidden = true;
                hint.textContent = text;
                const row = place.closest(".blok, .radek, .popis, label") ?? place;
                row.after(hint);
                const button = place.appendChild(document.createElement("button"));
                button.type = "button";
                button.textContent = "?";
                button.setAttribute("aria-label", `Nápověda: ${caption}`);
                button.setAttribute("aria-expanded", "false");
                button.setAttribute("aria-controls", id);
                button.addEventListener("click", () => {
                    hint.hidden = !hint.hidden;
                    button.setAttribute("aria-expanded", String(!hint.hidden));
                });
            }
            control.setAttribute("aria-describedby", id);
        }
    }

    function connectHandlers() {
        for (const field of textFields()) {
            field.addEventListener("input", XChange);
            // Entering a field selects its text, so that typing replaces the value.
            field.addEventListener("focus", () => field.select());
        }
        for (const [id, next] of Object.entries(EnterNext)) {
            $(id).addEventListener("keydown", (event) => {
                if (event.key !== "Enter" || event.isComposing)
                    return;
                event.preventDefault();
                $(next).focus();
            });
        }
        for (const id of SpinFields) {
            const field = $(id);
            field.addEventListener("beforeinput", (event) => {
                if (event.inputType === "insertLineBreak"
                    || (event.inputType === "insertText" && event.data !== null && core
                        && callCore("layoutFieldAccepts", event.data) !== "true"))
                    event.preventDefault();
            });
            field.addEventListener("keydown", (event) => {
                if (event.key === "ArrowUp" || event.key === "ArrowDown") {
                    event.preventDefault();
                    stepSpin(field, event.key === "ArrowUp" ? 1 : -1);
                }
            });
            field.addEventListener("blur", () => {
                // Switching to another window or tab is not leaving the field.
                if (core && document.hasFocus())
                    setSpinText(field, callCore("spinFieldLeft", field.value));
            });
        }
        for (const button of document.querySelectorAll("button[data-spin]")) {
            button.addEventListener("click", () => {
                const field = $(button.dataset.spin);
                field.focus();
                stepSpin(field, Number(button.dataset.step));
            });
        }
        $("Material").addEventListener("change", XChange);
        $("Termin").addEventListener("change", XChange);
        for (const radio of document.querySelectorAll("input[type=radio]")) {
            if (radio.name !== "Deska")
                radio.addEventListener("change", XChange);
        }
        $("Jednostranna").addEventListener("change", () => switchBoardType(false));
        $("Oboustranna").addEventListener("change", () => switchBoardType(true));
        $("Prokovena").addEventListener("change", ProkovenaClick);
        $("InformaceOK").addEventListener("click", () => $("Informace").close());
        $("Informace").addEventListener("close", informaceClosed);
        $("DigitalizaceVrtacky").addEventListener("change", XChange);
        $("DigitalizaceVse").addEventListener("change", XChange);
        $("Frezovani").addEventListener("change", FrezovaniClick);
        $("Drazkovani").addEventListener("change", DrazkovaniClick);
        $("Tessaroquintform").addEventListener("submit", (event) => event.preventDefault());
        $("CenyPodlePoctu").addEventListener("click", showPriceMatrix);
        $("ZkopirovatKalkulaci").addEventListener("click", ZkopirovatKalkulaciClick);
        $("TiskPDF").addEventListener("click", TiskPDFClick);
        // The browser's own print command prints the quote as well.
        window.addEventListener("beforeprint", fillPrintedQuote);
        $("OdeslatPoptavku").addEventListener("click", OdeslatPoptavkuClick);
        $("CenyTabulka").addEventListener("click", priceMatrixCellChosen);
        $("CenyZavrit").addEventListener("click", () => $("CenyDialog").close());
    }

    // The order as the saved-order file holds it, for share.js, which saves, links and reopens
    // orders through TessaroquintPage alone: savedOrder() gives {saved, fragment} or {error};
    // applySavedOrder(text or bytes, isFragment) enters a file's text or the address's fragment
    // as the customer would, or changes nothing and gives {error, field}; onChange(f) calls f
    // whenever the form is priced; whenReady(f) runs f once the form is filled from a price list
    // and priced, before the page says it is ready; whenUnpriced(f) runs f instead once the page
    // knows it has no price list to price from; limits() gives what an order holds at most.
    // For board.js: order() gives the form as its order line's object (null before the core
    // runs); applyBoardFields({field: value}) enters the board data's values by the core's rule,
    // the window's, and prices the form once.
    const changeListeners = [];
    const readyHooks = [];
    const unpricedHooks = [];
    let started = false;
    let unpriced = false;

    function orderChanged() {
        changeListeners.forEach((listener) => listener());
    }

    function savedOrder() {
        return JSON.parse(callCore("savedOrder", JSON.stringify(readOrder())));
    }

    function applySavedOrder(textOrBytes, isFragment) {
        if (!core)
            return { error: "kalkulačka se nespustila", field: "" };
        const bytes = typeof textOrBytes === "string"
            ? new TextEncoder().encode(textOrBytes) : textOrBytes;
        const pointer = core._malloc(Math.max(bytes.length, 1));
        let read;
        try {
            core.HEAPU8.set(bytes, pointer);
            read = JSON.parse(core.UTF8ToString(
                core._readSavedOrder(pointer, bytes.length, isFragment ? 1 : 0)));
        } finally {
            core._free(pointer);
        }
        if (read.error !== undefined)
            return read;
        const order = read.order;
        // The board type first, with its lists, then the rest; one calculation at the end.
        const lists = JSON.parse(callCore("boardLists",
            order.Deska === "Oboustranna" ? 1 : 0, "", ""));
        fillList($("Material"), lists.Material);
        fillList($("Termin"), lists.Termin);
        for (const field of fields.order) {
            const value = order[field.name];
            if (field.kind === "radio")
                $(value).checked = true;
            else if (field.kind === "check")
                $(field.name).checked = value;
            else if (field.kind === "list")
                $(field.name).selectedIndex = value;
            else
                $(field.name).value = value;
        }
        enableFields(["FR1", "FR2", "FR3"], $("Frezovani").checked);
        enableFields(SpinFields, $("Drazkovani").checked);
        // The field the cursor is in keeps its text selected, as when it was entered.
        if (document.activeElement.matches("input[type=text]"))
            document.activeElement.select();
        XChange();
        return {};
    }

    function applyBoardFields(values) {
        if (!core)
            return;
        const lines = Object.entries(values).map(([field, value]) => `${field}\t${value}\n`);
        const entered = JSON.parse(
            callCore("applyBoardFields", JSON.stringify(readOrder()), lines.join("")));
        if (entered.error === undefined)
            applySavedOrder(entered.saved, false);
    }

    window.TessaroquintPage = {
        savedOrder,
        applySavedOrder,
        order: () => (core ? readOrder() : null),
        applyBoardFields,
        onChange: (listener) => changeListeners.push(listener),
        whenReady: (hook) => (started ? hook() : readyHooks.push(hook)),
        whenUnpriced: (hook) => (unpriced ? hook() : unpricedHooks.push(hook)),
        limits: () => limits,
        copyToClipboard,
    };

    const Unpriced = " Ceny proto nelze spočítat; zkuste prosím stránku načíst později znovu, "
        + "nebo se na ceny zeptejte (kontakt je níže).";

    // The price list's bytes, or throws an Error whose message says in Czech what went wrong.
    async function fetchPriceList() {
        let response;
        try {
            // Revalidated at every visit, so a newly uploaded price list counts at once.
            response = await fetch(DataFile, { cache: "no-cache" });
        } catch (error) {
            throw new Error(`Ceník (soubor ${DataFile}) se nepodařilo stáhnout.` + Unpriced);
        }
        if (response.status === 404)
            throw new Error(`Ceník (soubor ${DataFile}) na serveru není.` + Unpriced);
        if (!response.ok) {
            throw new Error(`Ceník (soubor ${DataFile}) se nepodařilo stáhnout: server odpověděl `
                + `chybou ${response.status}.` + Unpriced);
        }
        // The quote names the price list by this date, as the window by the file's; a server
        // that does not say gives the time of the visit.
        const modified = Date.parse(response.headers.get("Last-Modified") ?? "");
        return {
            bytes: new Uint8Array(await response.arrayBuffer()),
            modified: Number.isNaN(modified) ? Date.now() : modified,
            offline: response.headers.get(OfflineHeader) === "1",
        };
    }

    // What is wrong with the price list, above the form.
    function showPriceListMessage(message) {
        const box = $("ZpravaCeniku");
        box.textContent = message;
        box.hidden = false;
    }

    async function start() {
        // The core compiles and the price list comes in while the form is wired up and laid out
        // for the focus, not after it. Both are settled at once so that a failure is not reported
        // as unhandled before it is awaited; the core is asked inside an async function so that a
        // core script that did not load is such a failure too, not a throw here.
        const coreLoading = (async () => createTessaroquintCore())();
        coreLoading.catch(() => {});
        const priceList = fetchPriceList();
        priceList.catch(() => {});
        connectHandlers();
        $("X").focus();
        try {
            core = await coreLoading;
            fields = JSON.parse(callCore("orderFields"));
            limits = JSON.parse(callCore("orderLimits"));
            // No more than the window's fields take, so that every order typed here opens there.
            for (const field of textFields())
                field.maxLength = limits.field;
            // A quote of an order without a price list says so; only a missing core stops them.
            $("CenyPodlePoctu").disabled = false;
            $("ZkopirovatKalkulaci").disabled = false;
            $("TiskPDF").disabled = false;
            showHelp(JSON.parse(callCore("helpTexts")));
        } catch (error) {
            core = null;
            showPriceListMessage("Kalkulačku se nepodařilo spustit (soubory tessaroquint.js a "
                + "tessaroquint.wasm)." + Unpriced);
            return;
        }
        let loaded;
        let offline = false;
        try {
            const fetched = await priceList;
            offline = fetched.offline;
            loaded = loadPriceList(fetched);
            if (loaded.error !== undefined) {
                throw new Error(`Ceník (soubor ${DataFile}) je poškozený a nelze ho přečíst `
                    + `(${loaded.error}).` + Unpriced);
            }
        } catch (error) {
            // As the window does: the form stays usable, with empty lists.
            showPriceListMessage(error.message);
            return;
        }
        // A list that lacks lines has been dropped by the core: no price comes from it.
        if (loaded.warning !== undefined) {
            showPriceListMessage(`Ceník (soubor ${DataFile}) na serveru není celý.` + Unpriced);
            return;
        }
        if (offline) {
            const box = $("ZpravaOffline");
            box.textContent = "Stránka je offline: server s ceníkem teď není dostupný. Ceny "
                + `počítá podle ceníku ze dne ${loaded.date}, který si uložila naposledy. Až `
                + "budete opět připojeni, načtěte stránku znovu, aby platil aktuální ceník.";
            box.hidden = false;
        }
        switchBoardType(false);
        started = true;
        readyHooks.forEach((hook) => hook());
    }

    // Tests and measurements wait for this: the form is filled and priced, or the failure shown.
    start().finally(() => {
        if (!started) {
            unpriced = true;
            unpricedHooks.forEach((hook) => hook());
        }
        performance.mark("tessaroquint-ready");
        document.documentElement.dataset.ready = "1";
    });
})();
