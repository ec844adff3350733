// "Proč tato cena?" under the prices: the steps of the calculation of the order in the form, by
// figure, each with the cell of the price list it read (named as the price list editor names it)
// and the value after it. The page hands over, after each pricing, a way to ask the core for the
// steps; they are asked for only while the section is open.
"use strict";

(() => {
    let source = null; // () => JSON text of {Nazvy, Rozpis} or {error}; null: no order to explain

    function cell(row, tag, text, className) {
        const element = document.createElement(tag);
        element.textContent = text;
        if (className)
            element.className = className;
        row.append(element);
    }

    function render() {
        const section = document.getElementById("ProcTatoCena");
        const target = document.getElementById("Rozpis");
        if (!section || !target || !section.open)
            return;
        target.replaceChildren();
        const answer = source ? JSON.parse(source()) : { error: "Zakázku nelze spočítat." };
        if (answer.error !== undefined) {
            const note = document.createElement("p");
            note.textContent = answer.error;
            target.append(note);
            return;
        }
        for (const [field, name] of Object.entries(answer.Nazvy)) {
            const steps = answer.Rozpis.filter((step) => step.field === field);
            if (steps.length === 0)
                continue;
            const table = document.createElement("table");
            table.className = "rozpis";
            table.dataset.field = field;
            const caption = document.createElement("caption");
            caption.textContent = `${name}: ${steps[steps.length - 1].after}`;
            table.append(caption);
            const head = table.createTHead().insertRow();
            for (const heading of ["Krok", "Hodnota", "Buňka ceníku", "Přečteno"])
                cell(head, "th", heading);
            const body = table.createTBody();
            for (const step of steps) {
                const row = body.insertRow();
                cell(row, "td", step.text);
                cell(row, "td", step.after, "cislo");
                cell(row, "td", [step.table, step.row, step.column]
                    .filter((part) => part !== undefined && part !== "").join(" › "));
                cell(row, "td", step.read !== undefined ? step.read : "");
            }
            target.append(table);
        }
    }

    // Called by the page after each pricing.
    window.TessaroquintExplain = (stepsSource) => {
        source = stepsSource;
        render();
    };

    document.addEventListener("DOMContentLoaded", () => {
        const section = document.getElementById("ProcTatoCena");
        if (section)
            section.addEventListener("toggle", render);
    });
})();
