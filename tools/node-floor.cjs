#!/usr/bin/env node
// Usage: node tools/node-floor.cjs [LOCK_FILE]
// Exits 0 when this Node.js satisfies the `engines.node` range of every
// package in the lock file that installs on this platform; otherwise names
// the packages and exits 1. Plain old JavaScript so that the old Node.js it
// rejects can still run it and say why.
"use strict";
var fs = require("fs");
var path = require("path");

// "20", "v20.19", "20.x" -> { parts: [20, 19, 0], given: 2 } (given: how
// many leading numbers were written).
function parseVersion(text) {
  var m = /^v?(\d+|[xX*])?(?:\.(\d+|[xX*]))?(?:\.(\d+|[xX*]))?(?:[-+][0-9A-Za-z.+-]*)?$/.exec(text);
  if (!m) return null;
  var parts = [];
  for (var i = 1; i <= 3; i++) {
    if (m[i] === undefined || /^[xX*]$/.test(m[i])) break;
    parts.push(Number(m[i]));
  }
  var given = parts.length;
  while (parts.length < 3) parts.push(0);
  return { parts: parts, given: given };
}

function compare(a, b) {
  for (var i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The version just past every version that starts with the given numbers.
function bump(v, position) {
  var parts = v.parts.slice(0, position + 1);
  parts[position] += 1;
  while (parts.length < 3) parts.push(0);
  return parts;
}

// One comparator ("^20.19.0", ">=18", "14") -> list of [op, parts] bounds.
function bounds(comparator) {
  var m = /^(\^|~>?|>=|<=|>|<|=)?\s*(.*)$/.exec(comparator);
  var op = m[1] || "=";
  var v = parseVersion(m[2]);
  if (!v) throw new Error("unreadable version range part \"" + comparator + "\"");
  if (v.given === 0) return op === "<" || op === ">" ? [["<", [0, 0, 0]]] : [];
  var whole = v.given === 3;
  switch (op) {
    case ">=": return [[">=", v.parts]];
    case ">": return whole ? [[">", v.parts]] : [[">=", bump(v, v.given - 1)]];
    case "<": return [["<", v.parts]];
    case "<=": return whole ? [["<=", v.parts]] : [["<", bump(v, v.given - 1)]];
    case "=": return whole ? [[">=", v.parts], ["<=", v.parts]] : [[">=", v.parts], ["<", bump(v, v.given - 1)]];
    case "^": {
      var first = 0;
      while (first < v.given - 1 && v.parts[first] === 0) first++;
      return [[">=", v.parts], ["<", bump(v, first)]];
    }
    default: // "~" and "~>"
      return [[">=", v.parts], ["<", bump(v, v.given === 1 ? 0 : 1)]];
  }
}

function holds(version, bound) {
  var c = compare(version, bound[1]);
  switch (bound[0]) {
    case ">=": return c >= 0;
    case ">": return c > 0;
    case "<": return c < 0;
    default: return c <= 0;
  }
}

function satisfies(versionText, range) {
  var version = parseVersion(versionText);
  if (!version || version.given !== 3) throw new Error("unreadable version \"" + versionText + "\"");
  return range.split("||").some(function (alternative) {
    var text = alternative.trim().replace(/(\^|~>?|>=|<=|>|<|=)\s+/g, "$1");
    var hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    var comparators = hyphen ? [">=" + hyphen[1], "<=" + hyphen[2]] : text.split(/\s+/).filter(Boolean);
    return comparators.every(function (comparator) {
      return bounds(comparator).every(function (bound) { return holds(version.parts, bound); });
    });
  });
}

// npm's "os"/"cpu" lists: names allow, "!name" excludes.
function allows(list, value) {
  if (!Array.isArray(list) || list.length === 0) return true;
  if (list.indexOf("!" + value) !== -1) return false;
  var positive = list.filter(function (entry) { return entry.charAt(0) !== "!"; });
  return positive.length === 0 || positive.indexOf(value) !== -1;
}

// The packages of the lock file whose range this Node.js does not satisfy.
function unmet(lock, versionText, platform, arch) {
  var found = [];
  var packages = lock.packages || {};
  Object.keys(packages).forEach(function (key) {
    var entry = packages[key];
    var range = entry.engines && entry.engines.node;
    if (!range || !allows(entry.os, platform) || !allows(entry.cpu, arch)) return;
    var name = key === "" ? "(the project)" : key.replace(/^.*node_modules\//, "");
    if (!satisfies(versionText, range)) found.push({ name: name, range: range });
  });
  return found;
}

function main() {
  var lockFile = process.argv[2] || path.join(__dirname, "..", "package-lock.json");
  var missing;
  try {
    missing = unmet(JSON.parse(fs.readFileSync(lockFile, "utf8")), process.versions.node, process.platform, process.arch);
  } catch (error) {
    process.stderr.write("Cannot read the Node.js requirements of " + lockFile + ": " + error.message + "\n");
    return 2;
  }
  if (missing.length === 0) return 0;
  var shown = missing.slice(0, 5).map(function (p) { return p.name + " needs " + p.range; });
  if (missing.length > shown.length) shown.push("and " + (missing.length - shown.length) + " more");
  process.stderr.write("Node.js " + process.version + " (" + process.execPath + ") is too old for the interface tools: " +
    shown.join("; ") + ".\n");
  return 1;
}

module.exports = { satisfies: satisfies, unmet: unmet };
if (require.main === module) process.exitCode = main();
