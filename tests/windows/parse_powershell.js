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
    if (!modules || args.length === 0 || expected === undefined) {
        console.error('usage: parse_powershell.js MODULES [--expect TEXT] PATH...');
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
