// The page's worker: it holds the converter (WebAssembly) and runs every step
// off the page's thread, so that a 100,000-entry list never freezes the page.
// Requests are {id, op, ...}; every answer is {id, ok, ...} or {id, ok: false,
// error: [lines]}.  The files never leave this worker and the page.
'use strict';

let init = null;   // {engineUrl, wasm}: how to (re)start the module
let module = null; // the running module, or null once it stopped
let out = [], err = [];

// Starts a fresh module.  One that aborted (out of memory, a fault) is
// thrown away and started again, so bad bytes cost one answer, never the page.
function startEngine() {
  if (!self.DialmorphEngine) importScripts(init.engineUrl);
  const options = {
    print: (line) => out.push(line),
    printErr: (line) => err.push(line),
  };
  if (init.wasm) options.wasmBinary = init.wasm;
  else options.locateFile = (file) => new URL(file.endsWith('.wasm') ? 'engine.wasm' : file, init.engineUrl).href;
  return self.DialmorphEngine(options).then((m) => { module = m; });
}

// ---- The steps, over the converter's own command line inside the module.

const FS_ROOT = '/dm';

function fsReset() {
  const FS = module.FS;
  const wipe = (path) => {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const full = path + '/' + name;
      if (FS.isDir(FS.stat(full).mode)) { wipe(full); FS.rmdir(full); } else FS.unlink(full);
    }
  };
  try { FS.mkdir(FS_ROOT); } catch (e) { wipe(FS_ROOT); }
}

// The base name of a file, made safe for the module's file system: the
// command line's messages name it, so it keeps what the user knows.
function safeName(name) {
  const base = String(name || 'input').split(/[\\/]/).pop().replace(/[\0]/g, '');
  return base && base !== '.' && base !== '..' ? base : 'input';
}

function run(args) {
  out = []; err = [];
  let status;
  try {
    status = module.callMain(args);
  } catch (e) {
    status = e && typeof e.status === 'number' ? e.status : null;
    if (status === null) { module = null; throw e; }
  }
  try { module._fflush(0); } catch (e) { /* nothing buffered */ }
  if (typeof status !== 'number') status = 0;
  return { status, stdout: out.join('\n'), stderr: err.slice() };
}

function fieldArgs(fields) {
  if (!fields) return [];
  const args = [];
  for (const key of ['name', 'phone', 'baud']) {
    const f = fields[key];
    if (f && f.length > 0) args.push('--' + key, `${f.column},${f.length}`);
  }
  return args;
}

// Writes the inputs into the module's working folder under their own names,
// so that the command line's messages name each file as the user knows it
// (a second file of the same name gets a number before its own).
function placeInputs(inputs) {
  fsReset();
  module.FS.chdir(FS_ROOT);
  const taken = new Set(['output', 'phonebook.txt']);
  return inputs.map((input, i) => {
    let name = safeName(input.name);
    if (taken.has(name)) name = `${i + 1}-${name}`;
    taken.add(name);
    module.FS.writeFile(`${FS_ROOT}/${name}`, new Uint8Array(input.bytes));
    return name;
  });
}

function readOut(path) {
  try { return module.FS.readFile(path); } catch (e) { return null; }
}

// inputs -> (dedupe) -> sort -> (phone book) -> `to`, with the report.
function convert(msg) {
  const paths = placeInputs(msg.inputs);
  const output = `${FS_ROOT}/output`;
  const args = [];
  const single = msg.inputs.length === 1 && !msg.dedupe;
  args.push(single ? 'convert' : 'merge');
  for (const input of msg.inputs) if (input.type) args.push('--from', input.type);
  if (!single && msg.inputs.some((i) => i.type) && msg.inputs.some((i) => !i.type)) {
    // merge takes one --from per input or none: name every input's type.
    args.splice(1);
    for (const input of msg.inputs) args.push('--from', input.type || input.detected || '');
  }
  const text = msg.inputs.find((i) => i.fields);
  args.push(...fieldArgs(text && text.fields));
  args.push('--to', msg.to);
  if (msg.sort) args.push('--sort', msg.sort);
  if (msg.dedupe) args.push('--dedupe');
  if (msg.codePage && msg.codePage !== '437') args.push('--codepage', msg.codePage);
  if (msg.report) args.push('--report');
  const book = `${FS_ROOT}/phonebook.txt`;
  if (msg.phoneBook) {
    if (msg.phoneBookBytes) module.FS.writeFile(book, new Uint8Array(msg.phoneBookBytes));
    args.push('--phonebook', book);
  }
  if (single) args.push(paths[0], output); else args.push(output, ...paths);
  const r = run(args);
  const lines = r.stderr.filter((l) => l.trim() !== '');
  if (r.status !== 0) return { ok: false, error: lines.length ? lines : [`dialmorph: failed (status ${r.status})`] };
  const bytes = readOut(output);
  const answer = { ok: true, bytes: bytes ? bytes.slice().buffer : new ArrayBuffer(0), warnings: lines, report: msg.report ? r.stdout : '' };
  if (msg.phoneBook) {
    const pb = readOut(book);
    if (pb) answer.phoneBookBytes = pb.slice().buffer;
  }
  return answer;
}

// The entries as the page shows them: the same steps into our JSON.
function entries(msg) {
  const r = convert({ ...msg, to: 'json', report: false, phoneBook: false });
  if (!r.ok) return r;
  let list;
  try {
    list = JSON.parse(new TextDecoder().decode(r.bytes));
  } catch (e) {
    return { ok: false, error: ['dialmorph: the entries could not be shown (' + e.message + ')'] };
  }
  return { ok: true, entries: list, warnings: r.warnings };
}

// The type the contents tell ("" when nothing does).
function detect(msg) {
  const head = new Uint8Array(msg.bytes, 0, Math.min(msg.bytes.byteLength, 65536));
  const type = module.ccall('dm_detect', 'string', ['string', 'array', 'number', 'number'],
    [safeName(msg.name), head, head.length, msg.bytes.byteLength]);
  return { ok: true, type };
}

const ops = { convert, entries, detect };

self.onmessage = async (event) => {
  const msg = event.data;
  if (msg.op === 'init') {
    init = msg;
    try {
      await startEngine();
      self.postMessage({ id: msg.id, ok: true });
    } catch (e) {
      self.postMessage({ id: msg.id, ok: false, error: ['dialmorph: the converter did not start (' + e + ')'] });
    }
    return;
  }
  let answer;
  try {
    if (!module) await startEngine();
    answer = ops[msg.op](msg);
  } catch (e) {
    module = null;
    answer = { ok: false, error: ['dialmorph: the converter stopped on this input (' + (e && e.message ? e.message : e) + '); it has been started again'] };
  }
  const transfer = [];
  if (answer.bytes) transfer.push(answer.bytes);
  if (answer.phoneBookBytes) transfer.push(answer.phoneBookBytes);
  self.postMessage({ id: msg.id, ...answer }, transfer);
};
