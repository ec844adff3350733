// The card "Data desky": the customer's Gerber and drill files, chosen or dropped, read by the
// programs' own reader compiled to WebAssembly (tessaroquint-board.js), which is fetched only
// when the first files come, so that the page's first load does not carry it. Each value the data
// give is offered with its file and reason; "Použít" enters it into the form by the core's rule,
// the window's, so that the price follows, and where the order differs from the data is said as
// the order changes.
"use strict";

(function () {
    const $ = (id) => document.getElementById(id);

    // Captions of the fields the reader names; a field it names that is not here takes its
    // form label.
    const Captions = {
        X: "Rozměr X", Y: "Rozměr Y", Deska: "Deska", Maska: "Maska", Potisk: "Potisk",
        TypVrtani: "Typ vrtání", RucneVrtanaOtvoru: "Ručně vrtaných otvorů",
        TypPredlohy: "Typ předlohy", Frezovani: "Frézování", Drazkovani: "Drážkování",
        DrazkaX: "Rozložení na přířezu X", DrazkaY: "Rozložení na přířezu Y",
        MedeneVrstvy: "Vrstvy mědi", Prokovy: "Prokovy", Otvory: "Otvory", Obrysy: "Obrysy desky",
    };
    // Shown in the form's order, the data's own counts after what they bring about.
    const Shown = ["X", "Y", "Deska", "MedeneVrstvy", "Prokovy", "Maska", "Potisk", "TypVrtani",
        "Otvory", "Frezovani", "Drazkovani", "DrazkaX", "DrazkaY", "Obrysy"];
    const ranked = (order) => (field) =>
        (order.includes(field) ? order.indexOf(field) : order.length);

    // A failure the customer can act on, said in Czech as it stands.
    class NotReadable extends Error {}

    let readerLoading = null;
    let reader = null; // the module once loaded

    // The reader's module, loaded once; a failed load may be tried again with the next files.
    function loadReader() {
        readerLoading ??= new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = "tessaroquint-board.js";
            script.onload = resolve;
            script.onerror = () => reject(new Error("script"));
            document.head.append(script);
        }).then(() => createTessaroquintBoard()).then((module) => (reader = module));
        readerLoading.catch(() => {
            readerLoading = null;
        });
        return readerLoading;
    }

    // Raw deflate as a zip holds it, by the browser's own decompression; stops once more than
    // `limit` bytes have come, as the programs' zlib does. null: the data are broken.
    async function inflateRaw(bytes, limit) {
        if (typeof DecompressionStream === "undefined") {
            throw new NotReadable("Tento prohlížeč neumí rozbalit archiv ZIP. Vyberte prosím soubory "
                + "rozbalené, nebo použijte novější prohlížeč.");
        }
        const reader = new Blob([bytes]).stream()
            .pipeThrough(new DecompressionStream("deflate-raw")).getReader();
        const parts = [];
        let total = 0;
        try {
            for (;;) {
                const { done, value } = await reader.read();
                if (done)
                    break;
                parts.push(value);
                total += value.length;
                if (total > limit) {
                    reader.cancel().catch(() => {});
                    break;
                }
            }
        } catch (error) {
            return null;
        }
        const bytesOut = new Uint8Array(Math.min(total, limit + 1));
        let at = 0;
        for (const part of parts) {
            const count = Math.min(part.length, bytesOut.length - at);
            bytesOut.set(part.subarray(0, count), at);
            at += count;
        }
        return bytesOut;
    }

    // Copies bytes into the module's memory; the caller frees the pointer.
    function toModule(board, bytes) {
        const pointer = board._malloc(Math.max(bytes.length, 1));
        board.HEAPU8.set(bytes, pointer);
        return pointer;
    }

    function withText(board, text, use) {
        const size = board.lengthBytesUTF8(text) + 1;
        const pointer = board._malloc(size);
        board.stringToUTF8(text, pointer, size);
        try {
            return use(pointer);
        } finally {
            board._free(pointer);
        }
    }

    // [{name, bytes}] → the reader's answer: {json, suggested, notes, error, trouble}. Reads
    // again while the reader asks for entries of a zip to be inflated (a zip inside a zip needs
    // one more round).
    async function read(files) {
        const board = await loadReader();
        board._boardBegin();
        for (const file of files) {
            const pointer = toModule(board, file.bytes);
            try {
                withText(board, file.name,
                    (name) => board._boardAddFile(name, pointer, file.bytes.length));
            } finally {
                board._free(pointer);
            }
        }
        // A round for the zips, one for the zips inside them; more would be a fault.
        for (let round = 0; ; ++round) {
            const answer = JSON.parse(board.UTF8ToString(board._boardRead()));
            if (answer.pending === undefined)
                return answer;
            if (round > 4)
                throw new Error("the reader keeps asking for entries");
            const requests = [];
            for (let i = 0; i < answer.pending; ++i) {
                const data = board._boardRequestData(i);
                requests.push({
                    key: board.UTF8ToString(board._boardRequestKey(i)),
                    compressed: board.HEAPU8.slice(data, data + board._boardRequestSize(i)),
                });
            }
            const inflated = await Promise.all(
                requests.map((request) => inflateRaw(request.compressed, answer.limit)));
            requests.forEach((request, i) => {
                const bytes = inflated[i] ?? new Uint8Array(0);
                const pointer = toModule(board, bytes);
                try {
                    withText(board, request.key, (key) =>
                        board._boardInflated(key, pointer, bytes.length, inflated[i] ? 1 : 0));
                } finally {
                    board._free(pointer);
                }
            });
        }
    }

    // The form's control for a field and value: a text field or switch of that id, or the
    // button of that id in the radio group of that name; null when the form has none.
    function formControl(field, value) {
        const control = $(field);
        if (control && control.tagName === "INPUT"
            && (control.type === "text" || control.type === "checkbox"))
            return control;
        const radio = $(value);
        return radio && radio.type === "radio" && radio.name === field ? radio : null;
    }

    function caption(field, control) {
        if (Captions[field])
            return Captions[field];
        const label = control && control.labels && control.labels[0];
        return label ? label.textContent.replace(/\s*:\s*$/, "").trim() : field;
    }

    function valueText(field, value, control) {
        if (control && control.type === "radio")
            return control.labels[0].textContent.trim();
        if (control && control.type === "checkbox")
            return value === "true" ? "ano" : "ne";
        const unit = control && control.parentElement.querySelector(".jednotka");
        return unit ? `${value} ${unit.textContent}` : value;
    }

    // By the core's rule, the window's: the board type first, then the switches, the texts; the
    // form is priced once.
    function apply(values) {
        window.TessaroquintPage?.applyBoardFields(values);
    }

    // A plated board has no price in this list: shown, not offered, as in the window.
    const offerable = (field, value) => !(field === "Deska" && value === "Prokovena");

    // Where the order on the form differs from the data read last, under its heading; nothing
    // while no data are read.
    function compare() {
        const order = reader && window.TessaroquintBoard.last && window.TessaroquintPage?.order();
        let notes = [];
        if (order) {
            // The lists go by their positions in the page's price list, which the reader lacks.
            const { Material, Termin, ...line } = order;
            notes = JSON.parse(withText(reader, JSON.stringify(line),
                (text) => reader.UTF8ToString(reader._boardCompare(text))));
        }
        $("DataDeskyRozdilySeznam").replaceChildren(...notes.map((note) => {
            const item = document.createElement("li");
            item.textContent = note;
            return item;
        }));
        $("DataDeskyRozdily").hidden = notes.length === 0;
    }

    let offered = [];

    function showFindings(answer) {
        const list = $("DataDeskyPole");
        list.replaceChildren();
        offered = [];
        const rank = ranked(Shown);
        const suggested = [...answer.suggested].sort((a, b) => rank(a.field) - rank(b.field));
        for (const { field, value, source, reason } of suggested) {
            const control = formControl(field, value);
            const item = list.appendChild(document.createElement("li"));
            const head = item.appendChild(document.createElement("span"));
            head.className = "hodnota";
            head.append(`${caption(field, control)}: `);
            head.appendChild(document.createElement("strong")).textContent =
                valueText(field, value, control);
            const why = item.appendChild(document.createElement("span"));
            why.className = "zdroj";
            why.textContent = source ? `${reason} (soubor ${source})` : reason;
            if (!control || !offerable(field, value))
                continue;
            offered.push({ field, value });
            const use = item.appendChild(document.createElement("button"));
            use.type = "button";
            use.textContent = "Použít";
            use.setAttribute("aria-label", `Použít ${caption(field, control)}: ${
                valueText(field, value, control)}`);
            use.addEventListener("click", () => apply({ [field]: value }));
        }
        $("DataDeskyPouzitVse").hidden = offered.length === 0;
        const notes = $("DataDeskyPoznamky");
        notes.replaceChildren(...answer.notes.map((note) => {
            const item = document.createElement("li");
            item.textContent = note;
            return item;
        }));
        $("DataDeskyNalez").hidden = answer.suggested.length === 0 && answer.notes.length === 0;
    }

    function applyAll() {
        apply(Object.fromEntries(offered.map(({ field, value }) => [field, value])));
    }

    function showError(message) {
        $("DataDeskyChyba").textContent = message;
        $("DataDeskyChyba").hidden = message === "";
    }

    let reading = 0;

    async function readChosen(fileList) {
        const files = Array.from(fileList);
        if (files.length === 0)
            return;
        const turn = ++reading;
        showError("");
        $("DataDeskyStav").textContent = "Čtu data desky…";
        let answer;
        let failure = null;
        try {
            const loaded = await Promise.all(files.map(async (file) =>
                ({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) })));
            answer = await read(loaded);
        } catch (error) {
            answer = null;
            failure = error;
        }
        if (turn !== reading)
            return; // newer files came meanwhile
        window.TessaroquintBoard.last = answer;
        if (!answer) {
            $("DataDeskyStav").textContent = "";
            $("DataDeskyNalez").hidden = true;
            showError(failure instanceof NotReadable ? failure.message
                : "Data desky se nepodařilo přečíst: čtečku dat (soubory tessaroquint-board.js a "
                + "tessaroquint-board.wasm) nelze spustit.");
            return;
        }
        showFindings(answer);
        compare();
        if (answer.error) {
            showError(`Data desky nelze přečíst: ${answer.error}.`);
            $("DataDeskyStav").textContent = "";
        } else {
            $("DataDeskyStav").textContent = files.length === 1
                ? `Přečten soubor ${files[0].name}.` : `Přečteno souborů: ${files.length}.`;
        }
    }

    function connect() {
        const input = $("SouboryDesky");
        $("VybratDataDesky").addEventListener("click", () => input.click());
        input.addEventListener("change", () => {
            readChosen(input.files);
            // The same files chosen again are read again.
            input.value = "";
        });
        const card = $("DataDesky");
        card.addEventListener("dragover", (event) => {
            if (!event.dataTransfer.types.includes("Files"))
                return;
            event.preventDefault();
            event.dataTransfer.dropEffect = "copy";
            card.classList.add("nad");
        });
        card.addEventListener("dragleave", (event) => {
            if (!card.contains(event.relatedTarget))
                card.classList.remove("nad");
        });
        card.addEventListener("drop", (event) => {
            event.preventDefault();
            card.classList.remove("nad");
            readChosen(event.dataTransfer.files);
        });
        $("DataDeskyPouzitVse").addEventListener("click", applyAll);
        // Every change of the order, the values applied from here included, says afresh where it
        // differs from the data.
        window.TessaroquintPage?.onChange(compare);
    }

    // read() for the tests and the benchmark, which compare it with the batch calculator; last
    // is the answer to the files chosen last.
    window.TessaroquintBoard = { read, last: undefined };
    connect();
})();
