// Prints FILE:LINE:COLUMN for each declaration of the given style sheets that css-tree's lexer finds
// not matching its property's syntax (or naming no property it knows), for the agreement test of
// corvanel-format --check. css-tree is installed by scripts/fetch-corpus.sh.
'use strict';
const fs = require('fs');
const path = require('path');
const csstree = require(path.join(__dirname, '..', 'data', 'node_modules', 'css-tree'));

for (const file of process.argv.slice(2)) {
    const ast = csstree.parse(fs.readFileSync(file, 'utf8'), { positions: true, parseValue: true });
    const atRules = [];
    csstree.walk(ast, {
        enter(node) {
            if (node.type === 'Atrule')
                atRules.push(node.name.toLowerCase());
            if (node.type !== 'Declaration')
                return;
            const inside = atRules.length ? atRules[atRules.length - 1] : '';
            let result;
            if (node.property.startsWith('--'))
                return;
            if (['font-face', 'page', 'counter-style', 'property', 'font-palette-values'].includes(inside))
                result = csstree.lexer.matchAtruleDescriptor(inside, node.property, node.value);
            else
                result = csstree.lexer.matchDeclaration(node);
            // A value with var() is not judged by either side.
            if (result.error && !/var\(\) is not supported|custom properties/.test(result.error.message))
                console.log(`${file}:${node.loc.start.line}:${node.loc.start.column}`);
        },
        leave(node) {
            if (node.type === 'Atrule')
                atRules.pop();
        },
    });
}
