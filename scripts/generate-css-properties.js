#!/usr/bin/env node
// Writes src/css/PropertyData.txt, the table of CSS properties the entry editor completes from and
// the value checks judge by, from the mdn-data package (CC0) found in the folder given as the first
// argument (its node_modules). Run through scripts/generate-css-properties.sh, which fetches the
// recorded version of mdn-data first.
//
// The file is plain text, one record a line, fields separated by TAB:
//   source  mdn-data  VERSION
//   P  NAME  INHERITED(1|0)  INITIAL  SHORTHANDS  LONGHANDS  KEYWORDS  SYNTAX
//   T  NAME  SYNTAX                      (a named value type such as line-style or rgb())
//   D  AT-RULE  NAME  SYNTAX             (a descriptor of an at-rule such as @font-face)
// SHORTHANDS, LONGHANDS and KEYWORDS are lists separated by single spaces. Lines starting with '#'
// are comments.
'use strict';
const fs = require('fs');
const path = require('path');

const root = process.argv[2];
const out = process.argv[3];
if (!root || !out) {
    console.error('usage: generate-css-properties.js NODE_MODULES_PARENT OUTPUT');
    process.exit(2);
}
const mdn = path.join(root, 'node_modules', 'mdn-data');
const version = JSON.parse(fs.readFileSync(path.join(mdn, 'package.json'), 'utf8')).version;
const properties = JSON.parse(fs.readFileSync(path.join(mdn, 'css', 'properties.json'), 'utf8'));
const syntaxes = JSON.parse(fs.readFileSync(path.join(mdn, 'css', 'syntaxes.json'), 'utf8'));
const atRules = JSON.parse(fs.readFileSync(path.join(mdn, 'css', 'at-rules.json'), 'utf8'));

const clean = (text) => String(text).replace(/[\t\r\n]+/g, ' ').replace(/ {2,}/g, ' ').trim();

// Keywords a syntax takes, through the named types it refers to (not into functions' arguments).
function keywords(syntax, seen, depth, acc) {
    // Function arguments are left out: strip every "name( ... )" group.
    let text = syntax;
    for (let guard = 0; guard < 20 && /[A-Za-z0-9-]+\(/.test(text); ++guard)
        text = text.replace(/[A-Za-z0-9-]+\([^()]*\)/g, ' ');
    for (const m of text.matchAll(/<'([^']+)'>|<([A-Za-z0-9-]+(?:\(\))?)(?: \[[^\]]*\])?>|([A-Za-z][A-Za-z0-9-]*)/g)) {
        if (m[3]) {
            acc.add(m[3]);
            continue;
        }
        const ref = m[1] ? properties[m[1]] : syntaxes[m[2]];
        const key = (m[1] ? "'" : '') + (m[1] || m[2]);
        if (!ref || seen.has(key) || depth > 6 || (m[2] && m[2].endsWith('()')))
            continue;
        seen.add(key);
        keywords(ref.syntax, seen, depth + 1, acc);
    }
    return acc;
}

const shorthandsOf = {};
for (const [name, p] of Object.entries(properties)) {
    if (Array.isArray(p.computed) && Array.isArray(p.initial)) {
        for (const longhand of p.computed)
            (shorthandsOf[longhand] = shorthandsOf[longhand] || []).push(name);
    }
}

const lines = [];
lines.push('# CSS properties and value types for Corvanel, made by scripts/generate-css-properties.js from');
lines.push('# the mdn-data package (CC0-1.0). Do not edit; run scripts/generate-css-properties.sh instead.');
lines.push(['source', 'mdn-data', version].join('\t'));
for (const name of Object.keys(properties).sort()) {
    const p = properties[name];
    const longhands = Array.isArray(p.initial) && Array.isArray(p.computed) ? p.computed : [];
    const initial = Array.isArray(p.initial) ? '' : clean(p.initial);
    const kw = [...keywords(p.syntax, new Set(), 0, new Set())].sort();
    lines.push(['P', name, p.inherited ? '1' : '0', initial, (shorthandsOf[name] || []).sort().join(' '),
                longhands.join(' '), kw.join(' '), clean(p.syntax)].join('\t'));
}
for (const name of Object.keys(syntaxes).sort())
    lines.push(['T', name, clean(syntaxes[name].syntax)].join('\t'));
for (const rule of Object.keys(atRules).sort()) {
    const descriptors = atRules[rule].descriptors || {};
    for (const name of Object.keys(descriptors).sort())
        lines.push(['D', rule, name, clean(descriptors[name].syntax)].join('\t'));
}
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`generate-css-properties: ${Object.keys(properties).length} properties, ` +
            `${Object.keys(syntaxes).length} value types from mdn-data ${version} into ${out}`);
