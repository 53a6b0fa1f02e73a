#!/usr/bin/env node
// Parses PowerShell scripts with tree-sitter-powershell's WebAssembly
// grammar, loaded by web-tree-sitter, and names the line of every error
// in them: no PowerShell runs on these machines, but a script that does not
// parse fails here before the Windows job would run it.
//
//   node parse_powershell.js MODULES PATH...
//       fails on any error in any script
//   node parse_powershell.js MODULES --expect TEXT PATH...
//       fails unless every script has an error whose line holds TEXT
//   node parse_powershell.js MODULES [--expect TEXT] --functions PATH...
//       and each command named without a dash is a function the script
//       defines, or a script it dot-sources from its own folder
//       (. (Join-Path $PSScriptRoot 'x.ps1')) does: these scripts name
//       cmdlets Verb-Noun and run programs through & or a path, so that
//       a function that moved out, or was renamed, is caught here
//
// MODULES is the node_modules folder holding both packages (tools/setup.sh
// installs them into build/node). A PATH that is a folder stands for every
// *.ps1 in it.
//
// The grammar's one known limit: a command named with forward slashes
// (./x.ps1) is no command to it, though PowerShell runs it as .\x.ps1.
'use strict';

const fs = require('fs');
const path = require('path');

async function loadGrammar(modules) {
    const grammar = path.resolve(modules, 'tree-sitter-powershell', 'tree-sitter-powershell.wasm');
    const loader = path.resolve(modules, 'web-tree-sitter', 'tree-sitter.cjs');
    const versions = [];
    for (const name of ['web-tree-sitter', 'tree-sitter-powershell']) {
        try {
            versions.push(`${name} ${JSON.parse(fs.readFileSync(path.join(modules, name, 'package.json'), 'utf8')).version}`);
        } catch (error) {
            return { error: `${name} is not installed in ${modules} (tools/setup.sh installs it): ${error.message}` };
        }
    }
    try {
        const { Parser, Language } = require(loader);
        await Parser.init();
        const parser = new Parser();
        parser.setLanguage(await Language.load(grammar));
        return { parser, versions: versions.join(', ') };
    } catch (error) {
        return { error: `${versions.join(', ')} in ${modules} cannot parse on node ${process.version}: ${error.message}` };
    }
}

// Every ERROR node and every token the parser had to make up (MISSING),
// outermost first; a subtree without errors is not entered.
function errors(node, found = []) {
    if (node.isError || node.isMissing) {
        found.push(node);
        if (node.isMissing)
            return found;
    }
    if (node.hasError) {
        for (const child of node.children)
            errors(child, found);
    }
    return found;
}

// An error's place: where its first statement starts (an ERROR node that
// takes in the whole script also takes the comments before it).
function describe(file, lines, node) {
    const start = (node.children.find((child) => !child.isExtra) || node).startPosition;
    const end = node.endPosition;
    const what = node.isMissing ? `missing ${JSON.stringify(node.type)}` :
        start.row === end.row ? 'error' : `error (to line ${end.row + 1})`;
    return `${file}:${start.row + 1}:${start.column + 1}: ${what}: ${(lines[start.row] || '').trim()}`;
}

function walk(node, visit) {
    visit(node);
    for (const child of node.children)
        walk(child, visit);
}

// The script a command dot-sources from the script's own folder, or null:
// . (Join-Path $PSScriptRoot 'x.ps1') or . "$PSScriptRoot\x.ps1".
const DOT_SOURCED = /^\(?\s*(?:Join-Path\s+\$PSScriptRoot\s+'([^']+\.ps1)'|"\$PSScriptRoot[\\/]([^"]+\.ps1)")\s*\)?$/i;
function dotSourced(command) {
    const operator = command.children.find((child) => child.type === 'command_invokation_operator');
    const name = command.children.find((child) => child.type === 'command_name_expr');
    if (!operator || operator.text !== '.' || !name)
        return null;
    const found = DOT_SOURCED.exec(name.text.trim());
    return found ? found[1] || found[2] : null;
}

// The functions a script defines, with those of the scripts it dot-sources
// (lower case, as PowerShell matches them), and where it dot-sources a
// script that is not there.
function definedFunctions(parser, file, visited = new Set()) {
    const names = new Set();
    const faults = [];
    if (visited.has(file))
        return { names, faults };
    visited.add(file);
    const tree = parser.parse(fs.readFileSync(file, 'utf8'));
    walk(tree.rootNode, (node) => {
        if (node.type === 'function_statement') {
            const name = node.children.find((child) => child.type === 'function_name');
            if (name)
                names.add(name.text.toLowerCase());
        } else if (node.type === 'command') {
            const target = dotSourced(node);
            if (target === null)
                return;
            const other = path.join(path.dirname(file), target);
            if (!fs.existsSync(other)) {
                faults.push({ at: node.startPosition, text: `dot-sources ${target}, which is not there` });
                return;
            }
            const theirs = definedFunctions(parser, other, visited);
            theirs.names.forEach((known) => names.add(known));
        }
    });
    tree.delete();
    return { names, faults };
}

// Each command named without a dash or a path that no function of the
// script's, nor of a script it dot-sources, answers.
function unknownCommands(parser, file, tree, lines) {
    const { names, faults } = definedFunctions(parser, file);
    const said = faults.map((fault) =>
        `${file}:${fault.at.row + 1}:${fault.at.column + 1}: ${fault.text}: ${(lines[fault.at.row] || '').trim()}`);
    walk(tree.rootNode, (node) => {
        if (node.type !== 'command_name' || /[-.\\/]/.test(node.text) || names.has(node.text.toLowerCase()))
            return;
        const start = node.startPosition;
        said.push(`${file}:${start.row + 1}:${start.column + 1}: no function ${node.text}, neither here nor ` +
                  `in a script dot-sourced here: ${(lines[start.row] || '').trim()}`);
    });
    return said;
}

function scripts(paths) {
    const found = [];
    for (const given of paths) {
        if (fs.statSync(given).isDirectory()) {
            for (const name of fs.readdirSync(given).sort())
                if (name.endsWith('.ps1'))
                    found.push(path.join(given, name));
        } else {
            found.push(given);
        }
    }
    return found;
}

async function main(args) {
    const modules = args.shift();
    let expected = null;
    if (args[0] === '--expect') {
        args.shift();
        expected = args.shift();
    }
    const functions = args[0] === '--functions';
    if (functions)
        args.shift();
    if (!modules || args.length === 0 || expected === undefined) {
        console.error('usage: parse_powershell.js MODULES [--expect TEXT] [--functions] PATH...');
        return 2;
    }
    const files = scripts(args);
    if (files.length === 0) {
        console.error(`no .ps1 script in ${args.join(', ')}`);
        return 1;
    }
    const loaded = await loadGrammar(modules);
    if (loaded.error) {
        console.error(loaded.error);
        return 1;
    }
    let failed = false;
    for (const file of files) {
        const text = fs.readFileSync(file, 'utf8');
        const tree = loaded.parser.parse(text);
        const found = errors(tree.rootNode);
        const lines = text.split(/\r?\n/);
        const said = found.map((node) => describe(file, lines, node));
        if (functions)
            said.push(...unknownCommands(loaded.parser, file, tree, lines));
        for (const line of said)
            console.log(line);
        if (expected === null) {
            if (said.length > 0)
                failed = true;
            else
                console.log(`${file}: ${lines.length} lines, no error`);
        } else if (!said.some((line) => line.includes(expected))) {
            console.log(`${file}: no error that says ${JSON.stringify(expected)}`);
            failed = true;
        }
        tree.delete();
    }
    const wanted = expected === null ? 'no errors' : `an error that says ${JSON.stringify(expected)} in each`;
    console.log(`${loaded.versions}: ${files.length} script(s), ${wanted}: ${failed ? 'failed' : 'passed'}`);
    return failed ? 1 : 0;
}

main(process.argv.slice(2)).then(
    (code) => process.exit(code),
    (error) => {
        console.error(error);
        process.exit(1);
    });
