// The page's worker: it holds the converter (WebAssembly, web/bindings.cpp
// over the pipeline) and runs every step off the page's thread, so that a
// 100,000-entry list never freezes the page.  Requests are {id, op, ...};
// every answer is {id, ok, ...} or {id, ok: false, error: [lines]}.  The
// files never leave this worker and the page.
'use strict';

let init = null;   // {engineUrl, wasm}: how to (re)start the module
let module = null; // the running module, or null once it stopped

// Starts a fresh module.  One that aborted (out of memory, a fault) is
// thrown away and started again, so bad bytes cost one answer, never the page.
function startEngine() {
  if (!self.DialmorphEngine) importScripts(init.engineUrl);
  const options = { print: () => {}, printErr: () => {} };
  if (init.wasm) options.wasmBinary = init.wasm;
  else options.locateFile = (file) => new URL(file.endsWith('.wasm') ? 'engine.wasm' : file, init.engineUrl).href;
  return self.DialmorphEngine(options).then((m) => { module = m; });
}

const answer = () => JSON.parse(module.UTF8ToString(module._dm_answer()));

// Copies bytes into the module for one call; freed after it.
function withBytes(buffer, use) {
  const bytes = buffer ? new Uint8Array(buffer) : new Uint8Array(0);
  const at = module._malloc(Math.max(1, bytes.length));
  if (!at) throw new Error('out of memory for ' + bytes.length + ' bytes');
  try {
    module.HEAPU8.set(bytes, at);
    return use(at, bytes.length);
  } finally {
    module._free(at);
  }
}

function copyOut(pointer, size) {
  return module.HEAPU8.slice(pointer, pointer + size).buffer;
}

// ---- The steps

function types() {
  return { ok: true, types: JSON.parse(module.UTF8ToString(module._dm_types())) };
}

// The type the contents tell, as the command line tells it without --from.
function detect(msg) {
  const r = withBytes(msg.bytes, (at, size) => module.ccall('dm_detect', 'number', ['string', 'number', 'number'],
    [msg.name, at, size]));
  const a = JSON.parse(module.UTF8ToString(r));
  return { ok: true, type: a.type, error: a.error ? [a.error] : [] };
}

function open(msg) {
  const f = msg.fields || {};
  const field = (key) => (f[key] ? [f[key].column, f[key].length] : [0, 0]);
  const handle = withBytes(msg.bytes, (at, size) => module.ccall('dm_open', 'number',
    ['string', 'string', 'number', 'number', 'number', 'number', 'number', 'number', 'number', 'number', 'number'],
    [msg.type, msg.name, at, size, Number(msg.codePage) || 437, ...field('name'), ...field('phone'), ...field('baud')]));
  const a = answer();
  if (!handle) return { ok: false, error: [a.error] };
  return { ok: true, handle, count: a.count, type: a.type, warnings: a.lines };
}

function close(msg) {
  module._dm_close(msg.handle);
  return { ok: true };
}

function convert(msg) {
  const handles = new Int32Array(msg.handles);
  const hp = module._malloc(Math.max(4, handles.byteLength));
  let status;
  try {
    module.HEAP32.set(handles, hp >> 2);
    status = withBytes(msg.phoneBookBytes, (at, size) => module.ccall('dm_convert', 'number',
      ['number', 'number', 'string', 'string', 'number', 'number', 'number', 'number', 'string', 'number', 'number', 'number'],
      [hp, handles.length, msg.to, msg.sort || '', msg.dedupe ? 1 : 0, Number(msg.codePage) || 437, msg.report ? 1 : 0,
        msg.phoneBook ? 1 : 0, msg.phoneBookName || 'phonebook.txt', at, size, msg.phoneBookBytes ? 1 : 0]));
  } finally {
    module._free(hp);
  }
  const a = answer();
  if (status !== 0) return { ok: false, error: [...a.lines, a.error], usage: status === 2 };
  const result = { ok: true, bytes: copyOut(module._dm_output(), module._dm_output_size()), warnings: a.lines,
    report: a.report, written: a.written };
  if (module._dm_phonebook_written()) result.phoneBookBytes = copyOut(module._dm_phonebook(), module._dm_phonebook_size());
  module._dm_release();
  return result;
}

// The table's entries: the view made once, then only the rows in sight.
function view(msg) {
  const handles = new Int32Array(msg.handles);
  const hp = module._malloc(Math.max(4, handles.byteLength));
  let count;
  try {
    module.HEAP32.set(handles, hp >> 2);
    count = module.ccall('dm_view', 'number', ['number', 'number', 'string', 'number', 'number'],
      [hp, handles.length, msg.sort || '', msg.dedupe ? 1 : 0, Number(msg.codePage) || 437]);
  } finally {
    module._free(hp);
  }
  if (count < 0) return { ok: false, error: [answer().error] };
  return { ok: true, count };
}

function rows(msg) {
  const text = module.UTF8ToString(module._dm_rows(msg.first, msg.last, Number(msg.codePage) || 437));
  return { ok: true, first: msg.first, entries: JSON.parse(text) };
}

const ops = { types, detect, open, close, convert, view, rows };

self.onmessage = async (event) => {
  const msg = event.data;
  if (msg.op === 'init') {
    init = msg;
    try {
      await startEngine();
      self.postMessage({ id: msg.id, ...types() });
    } catch (e) {
      self.postMessage({ id: msg.id, ok: false, error: ['dialmorph: the converter did not start (' + e + ')'] });
    }
    return;
  }
  let result;
  try {
    if (!module) await startEngine();
    result = ops[msg.op](msg);
  } catch (e) {
    // The module is not trusted after a fault: a new one, and the page opens
    // its files again.
    module = null;
    result = { ok: false, restarted: true,
      error: ['dialmorph: the converter stopped on this input (' + (e && e.message ? e.message : e) + ') and was started again'] };
  }
  const transfer = [];
  if (result.bytes) transfer.push(result.bytes);
  if (result.phoneBookBytes) transfer.push(result.phoneBookBytes);
  self.postMessage({ id: msg.id, ...result }, transfer);
};
