// Dialmorph's page: opens files, shows their entries, converts them.  The
// converter itself runs in a Web Worker (worker.js); this side only keeps the
// files' bytes, draws, and hands the downloads to the browser.  Nothing here
// makes a request: the bytes go from the file chooser to the worker and back.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // ---- Types: the converter's own table (name, label, extensions, family,
  // canRead, canWrite), filled when it starts.
  let TYPES = [];
  const typeNamed = (name) => TYPES.find((t) => t.name === name);

  // ---- The worker.
  const config = window.DIALMORPH || {};
  let worker = null;
  let nextId = 1;
  const pending = new Map();

  function startWorker() {
    let url = config.workerUrl || 'worker.js';
    let engineUrl = new URL(config.engineUrl || 'engine.js', location.href).href;
    let wasm = null;
    const inline = document.getElementById('dm-worker');
    if (inline) {
      url = URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' }));
      engineUrl = '';
      wasm = base64Bytes(document.getElementById('dm-wasm').textContent).buffer;
    }
    worker = new Worker(url);
    worker.onmessage = (e) => {
      const p = pending.get(e.data.id);
      if (!p) return;
      pending.delete(e.data.id);
      p(e.data);
    };
    worker.onerror = (e) => {
      e.preventDefault();
      for (const [, p] of pending) p({ ok: false, error: ['dialmorph: the converter stopped: ' + (e.message || 'unknown fault')] });
      pending.clear();
      worker.terminate();
      worker = null;
    };
    return ask({ op: 'init', engineUrl, wasm }, wasm ? [wasm] : []);
  }

  function ask(msg, transfer = []) {
    const id = nextId++;
    return new Promise((resolve) => {
      pending.set(id, resolve);
      worker.postMessage({ ...msg, id }, transfer);
    });
  }

  let starting = null;
  async function call(msg) {
    if (!worker) starting = startWorker();
    const ready = await starting;
    if (!ready.ok) {
      // Try again from scratch next time.
      if (worker) worker.terminate();
      worker = null;
      return ready;
    }
    const answer = await ask(msg);
    // A converter that stopped was started anew without the opened files.
    if (answer.restarted) for (const input of inputs) input.handle = 0;
    return answer;
  }

  function base64Bytes(text) {
    const raw = atob(text.trim());
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // ---- Busy and errors: shown in the page, never only in the console.
  // Nested steps share one indication; the body's data-done counts the
  // user's actions finished, so that a test can wait for the page.
  let busyTimer = 0, busyDepth = 0;
  async function busy(text, work) {
    if (busyDepth++ === 0) {
      // Only a step that takes longer than a moment shows the indication.
      busyTimer = setTimeout(() => { $('busy').hidden = false; }, 250);
      document.body.setAttribute('aria-busy', 'true');
    }
    $('busy-text').textContent = text;
    try {
      return await work();
    } finally {
      if (--busyDepth === 0) {
        clearTimeout(busyTimer);
        $('busy').hidden = true;
        document.body.removeAttribute('aria-busy');
      }
    }
  }

  // A user's action: busy throughout, counted once done.
  async function action(text, work) {
    try {
      return await busy(text, work);
    } finally {
      document.body.dataset.done = String(Number(document.body.dataset.done || 0) + 1);
    }
  }

  function showError(lines) {
    const box = $('error');
    if (!lines || !lines.length) { box.hidden = true; box.textContent = ''; return; }
    box.textContent = lines.join('\n');
    box.hidden = false;
    box.focus();
  }

  // ---- The opened files.
  // {name, bytes (ArrayBuffer), type ('' = told by the converter), fields, count, error}
  const inputs = [];
  // The table's entries live in the worker; the page keeps the rows it drew
  // lately (rowCache, by index) and asks for others as they come in sight.
  let entryCount = 0, rowCache = new Map(), viewGeneration = 0, rowsWanted = null;

  async function addFiles(fileList) {
    showError(null);
    const problems = [];
    for (const file of fileList) {
      let bytes;
      try {
        bytes = await file.arrayBuffer();
      } catch (e) {
        problems.push(`dialmorph: ${file.name}: ${e.message || 'the file could not be read'}`);
        continue;
      }
      const input = { name: file.name, bytes, type: '', fields: null, count: null, error: null, handle: 0 };
      inputs.push(input);
      await checkInput(input);
      if (input.error) problems.push(...input.error);
    }
    renderInputs();
    await refresh();
    // What went wrong is also said where it is heard at once.
    if (problems.length) showError(problems);
  }

  // The input's own reading, so that a file the converter refuses is named
  // with its message and left out of the rest.
  const typeOf = (input) => input.type || input.detected;
  const isTextList = (input) => typeOf(input) === 'text';

  async function checkInput(input) {
    input.error = null;
    input.count = null;
    input.warnings = [];
    if (input.handle) { await call({ op: 'close', handle: input.handle }); input.handle = 0; }
    if (input.detected === undefined) {
      const d = await call({ op: 'detect', name: input.name, bytes: input.bytes });
      if (!d.ok) { input.error = d.error; return; }
      input.detected = d.type;
      input.detectError = d.error;
    }
    if (!typeOf(input)) { input.error = input.detectError; return; }
    if (isTextList(input) && !input.fields) {
      openFields(input);
      return;
    }
    await openInput(input);
  }

  async function openInput(input) {
    const r = await busy(`Reading ${input.name}…`, () => call({
      op: 'open', name: input.name, bytes: input.bytes, type: typeOf(input),
      fields: isTextList(input) ? input.fields : null, codePage: $('codepage').value,
    }));
    if (r.ok) {
      input.handle = r.handle;
      input.count = r.count;
      input.warnings = r.warnings;
    } else {
      input.error = r.error;
    }
    return r.ok;
  }

  // Every usable input open in the converter (again, after it was restarted
  // or the code page changed); their handles.
  async function handles() {
    for (const input of usable()) if (!input.handle) await openInput(input);
    return usable().map((i) => i.handle);
  }

  const usable = () => inputs.filter((i) => !i.error && i.count !== null);

  function renderInputs() {
    const list = $('inputs');
    list.textContent = '';
    inputs.forEach((input, index) => {
      const li = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = input.name;
      const info = document.createElement('span');
      info.className = input.error ? 'bad' : 'info';
      info.textContent = input.error ? input.error.join(' ')
        : input.count === null ? 'fields not marked yet'
        : `${input.count} ${input.count === 1 ? 'entry' : 'entries'}${input.warnings && input.warnings.length ? ' · ' + input.warnings.join(' ') : ''}`;
      const typeLabel = document.createElement('label');
      typeLabel.textContent = 'Type ';
      const select = document.createElement('select');
      select.setAttribute('aria-label', `Type of ${input.name}`);
      const told = typeNamed(input.detected);
      select.append(new Option(told ? `${told.label}: told from its contents` : 'not told by its contents', ''));
      for (const t of TYPES) if (t.canRead) select.append(new Option(t.label, t.name));
      select.value = input.type;
      select.addEventListener('change', () => action('Reading…', async () => {
        input.type = select.value;
        await checkInput(input);
        renderInputs();
        await refresh();
      }));
      typeLabel.append(select);
      li.append(name, typeLabel);
      if (isTextList(input)) {
        const mark = document.createElement('button');
        mark.type = 'button';
        mark.textContent = 'Mark fields';
        mark.setAttribute('aria-label', `Mark the fields of ${input.name}`);
        mark.addEventListener('click', () => openFields(input));
        li.append(mark);
      }
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.setAttribute('aria-label', `Remove ${input.name}`);
      remove.addEventListener('click', () => action('Reading…', async () => {
        inputs.splice(index, 1);
        if (input.handle) await call({ op: 'close', handle: input.handle });
        if (fieldsInput === input) closeFields();
        renderInputs();
        await refresh();
      }));
      li.append(remove, info);
      list.append(li);
    });
  }

  // ---- Marking the fields of a text list, as the Field Definition dialog does.
  let fieldsInput = null;

  function openFields(input) {
    fieldsInput = input;
    $('fields-file').textContent = input.name;
    // One character per byte, so that a column on screen is a column in the file.
    const bytes = new Uint8Array(input.bytes, 0, Math.min(input.bytes.byteLength, 64 * 1024));
    let text = '';
    for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    const lines = text.split(/\r\n|\n|\r/).slice(0, 200);
    $('preview').value = lines.join('\n');
    for (const fs of document.querySelectorAll('.fields fieldset')) {
      const f = (input.fields || {})[fs.dataset.field] || { column: 0, length: 0 };
      fs.querySelector('[data-part=column]').value = f.column;
      fs.querySelector('[data-part=length]').value = f.length;
    }
    $('fields-section').hidden = false;
    $('preview').focus();
  }

  function closeFields() {
    fieldsInput = null;
    $('fields-section').hidden = true;
  }

  // The selection's line, column and length in the preview.
  function selectionInPreview() {
    const area = $('preview');
    const start = area.selectionStart, end = area.selectionEnd;
    const before = area.value.lastIndexOf('\n', start - 1) + 1;
    const lineEnd = area.value.indexOf('\n', start);
    const stop = lineEnd < 0 ? end : Math.min(end, lineEnd);
    const line = area.value.slice(0, start).split('\n').length;
    return { line, column: start - before, length: Math.max(0, stop - start) };
  }

  function showCursor() {
    const s = selectionInPreview();
    $('cursor-at').textContent = `line ${s.line}, column ${s.column}${s.length ? `, ${s.length} selected` : ''}`;
  }

  function readFields() {
    const fields = {};
    for (const fs of document.querySelectorAll('.fields fieldset')) {
      const column = Math.max(0, Math.min(65535, parseInt(fs.querySelector('[data-part=column]').value, 10) || 0));
      const length = Math.max(0, Math.min(65535, parseInt(fs.querySelector('[data-part=length]').value, 10) || 0));
      fields[fs.dataset.field] = { column, length };
    }
    return fields;
  }

  async function applyFields() {
    if (!fieldsInput) return;
    const fields = readFields();
    if (!fields.name.length && !fields.phone.length && !fields.baud.length) {
      showError(['dialmorph: mark at least one field (its length above 0)']);
      return;
    }
    showError(null);
    fieldsInput.fields = fields;
    await checkInput(fieldsInput);
    closeFields();
    renderInputs();
    await refresh();
  }

  // ---- The entries: the same steps as the conversion (sort, dedupe), kept
  // in the worker.
  async function refresh() {
    const ready = usable();
    $('entries-section').hidden = ready.length === 0;
    $('convert-section').hidden = ready.length === 0;
    clearResult();
    viewGeneration++;
    rowCache = new Map();
    if (!ready.length) { entryCount = 0; drawTable(); return; }
    const r = await busy('Reading the entries…', async () => call({
      op: 'view', handles: await handles(), sort: $('sort').value, dedupe: $('dedupe').checked,
      codePage: $('codepage').value,
    }));
    if (!r.ok) { showError(r.error); entryCount = 0; } else entryCount = r.count;
    $('count').textContent = `(${entryCount} ${entryCount === 1 ? 'entry' : 'entries'})`;
    drawTable();
    await rowsWanted;
  }

  // Fetches the rows around first..last-1 and draws them once they are here.
  function fetchRows(first, last) {
    const generation = viewGeneration;
    const from = Math.max(0, first - 200), to = Math.min(entryCount, last + 200);
    rowsWanted = call({ op: 'rows', first: from, last: to, codePage: $('codepage').value }).then((r) => {
      rowsWanted = null;
      if (generation !== viewGeneration || !r.ok) return;
      if (rowCache.size > 20000) rowCache = new Map();
      r.entries.forEach((e, i) => rowCache.set(from + i, e));
      drawRows();
    });
    return rowsWanted;
  }

  // ---- Drawing the table: the short view (badge and name) and the long view.
  const BAUD = [110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200];
  const PROTOCOLS = ['Xmodem', 'Xmodem CRC', 'Xmodem Relaxed', 'Xmodem 1K', 'Xmodem 1K-G', 'Ymodem', 'Ymodem Batch', 'Ymodem G',
    'Zmodem', 'ASCII', 'Kermit', 'CIS Quick B', 'SEAlink', 'Telink', 'Modem7', 'WXmodem', 'Imodem', 'External 1',
    'External 2', 'External 3', 'None', 'Ymodem G Batch'];
  const TERMINALS = ['3270/950', 'ADDS VP', 'ADM 5', 'ANSI', 'ANSI-BBS', 'AVATAR', 'DBUG_A', 'DBUG_B', 'Heath 19', 'IBM 3101',
    'TTY', 'TVI 910', 'TVI 920', 'TVI 925', 'TVI 950', 'TVI 955', 'VT52', 'VT100', 'VT102', 'Wyse 50', 'Wyse 100'];
  // Drawn until a row's entry has come from the worker.
  const PLACEHOLDER = { name: '', phone: '', baudCode: -1, dataBitsCode: 4, stopBitsCode: 0, parityCode: 0, lastCall: '',
    totalCalls: '', protocolCode: 0, terminalCode: 0, password: '', script: '' };
  const COLUMNS = ['', 'Name', 'Phone', 'Settings', 'Last Call', 'Calls', 'Protocol', 'Terminal', 'Password', 'Script', 'Baud'];
  const named = (table, code) => (code >= 0 && code < table.length ? table[code] : `#${code}`);
  const settings = (e) => `${e.dataBitsCode < 5 ? e.dataBitsCode + 4 : 8}-${['1', '1½', '2'][e.stopBitsCode] || '1'}-${'NEOMS'[e.parityCode] || 'N'}`;
  const baudText = (code) => (code >= 0 && code < BAUD.length ? String(BAUD[code]) : `#${code}`);

  let badgeSprite = '';
  // The badges are the desktop program's own bitmap: its top row the pictures,
  // its bottom row their mask, made into one picture with transparency here.
  function makeBadges() {
    const data = document.getElementById('dm-badges');
    if (!data) return;
    const img = new Image();
    img.onload = () => {
      const c = document.createElement('canvas');
      c.width = 192; c.height = 32;
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(img, 0, 0);
      const top = g.getImageData(0, 0, 192, 16), mask = g.getImageData(0, 16, 192, 16);
      for (let i = 0; i < top.data.length; i += 4) top.data[i + 3] = mask.data[i] > 127 ? 0 : 255;
      const out = document.createElement('canvas');
      out.width = 192; out.height = 16;
      out.getContext('2d').putImageData(top, 0, 0);
      badgeSprite = out.toDataURL();
      drawTable();
    };
    img.src = 'data:image/bmp;base64,' + data.textContent.trim();
  }

  function badge(code) {
    const b = document.createElement('span');
    b.className = 'badge';
    if (code < 0) return b;  // a row still on its way
    b.setAttribute('role', 'img');
    b.setAttribute('aria-label', `${baudText(code)} baud`);
    if (badgeSprite && code >= 0 && code < 12) {
      b.style.backgroundImage = `url(${badgeSprite})`;
      b.style.backgroundPosition = `-${code * 16}px 0`;
    }
    return b;
  }

  function cell(text, cls) {
    const c = document.createElement('span');
    c.className = 'cell' + (cls ? ' ' + cls : '');
    c.setAttribute('role', 'cell');
    c.textContent = text;
    c.title = text;
    return c;
  }

  function longRow(e) {
    const row = document.createElement('div');
    row.className = 'row';
    row.setAttribute('role', 'row');
    if (e === PLACEHOLDER) {
      for (let i = 0; i < COLUMNS.length; ++i) row.append(cell(''));
      return row;
    }
    const b = badge(e.baudCode);
    b.setAttribute('role', 'cell');
    row.append(b, cell(e.name), cell(e.phone), cell(settings(e)), cell(e.lastCall), cell(String(e.totalCalls), 'num'),
      cell(named(PROTOCOLS, e.protocolCode)), cell(named(TERMINALS, e.terminalCode)), cell(e.password), cell(e.script),
      cell(baudText(e.baudCode), 'num'));
    return row;
  }

  const table = $('table');
  const viewport = table.querySelector('.viewport');
  const rowsBox = table.querySelector('.rows');
  const spacer = table.querySelector('.spacer');
  let view = 'short';

  function rowHeight() { return parseFloat(getComputedStyle(document.documentElement).fontSize) * 1.75; }
  function perRow() { return view === 'short' ? Math.max(1, Math.floor(viewport.clientWidth / 240)) : 1; }

  function drawTable() {
    table.className = `table ${view}`;
    const head = table.querySelector('.thead');
    head.textContent = '';
    if (view === 'long') {
      const row = document.createElement('div');
      row.className = 'row';
      row.setAttribute('role', 'row');
      for (const name of COLUMNS) {
        const h = cell(name);
        h.setAttribute('role', 'columnheader');
        row.append(h);
      }
      head.append(row);
      head.scrollLeft = viewport.scrollLeft;
    }
    table.setAttribute('aria-rowcount', String(entryCount));
    const per = perRow();
    table.style.setProperty('--per-row', per);
    const height = Math.max(1, Math.ceil(entryCount / per)) * rowHeight();
    spacer.style.height = `${height}px`;
    // As tall as the entries, up to most of the window.
    viewport.style.height = `${Math.min(height + 2, Math.max(200, window.innerHeight * 0.6))}px`;
    drawRows();
  }

  function drawRows() {
    const h = rowHeight(), per = perRow();
    const first = Math.max(0, Math.floor(viewport.scrollTop / h) - 5);
    const count = Math.ceil(viewport.clientHeight / h) + 10;
    const last = Math.min(Math.ceil(entryCount / per), first + count);
    rowsBox.textContent = '';
    rowsBox.style.transform = `translateY(${first * h}px)`;
    if (!entryCount) {
      const empty = document.createElement('div');
      empty.className = 'empty';
      empty.textContent = 'No entries.';
      rowsBox.append(empty);
      return;
    }
    let missing = false;
    const entry = (i) => {
      const e = rowCache.get(i);
      if (!e) missing = true;
      return e || PLACEHOLDER;
    };
    const frag = document.createDocumentFragment();
    for (let r = first; r < last; ++r) {
      if (view === 'long') {
        const row = longRow(entry(r));
        row.setAttribute('aria-rowindex', String(r + 1));
        frag.append(row);
        continue;
      }
      const row = document.createElement('div');
      row.className = 'row';
      row.setAttribute('role', 'row');
      for (let i = r * per; i < Math.min(entryCount, (r + 1) * per); ++i) {
        const e = entry(i);
        const item = document.createElement('span');
        item.className = 'item';
        item.setAttribute('role', 'cell');
        item.append(badge(e.baudCode), cell(e.name));
        row.append(item);
      }
      frag.append(row);
    }
    rowsBox.append(frag);
    if (missing && !rowsWanted) fetchRows(first * per, last * per);
  }

  viewport.addEventListener('scroll', () => {
    // The long view's header follows the rows sideways.
    table.querySelector('.thead').scrollLeft = viewport.scrollLeft;
    requestAnimationFrame(drawRows);
  }, { passive: true });
  window.addEventListener('resize', () => drawTable());
  // Keyboard: the table scrolls with the arrow and page keys once focused.
  table.addEventListener('keydown', (e) => {
    const h = rowHeight();
    const steps = { ArrowDown: h, ArrowUp: -h, PageDown: viewport.clientHeight, PageUp: -viewport.clientHeight };
    if (e.key in steps) { viewport.scrollTop += steps[e.key]; e.preventDefault(); }
    else if (e.key === 'Home') { viewport.scrollTop = 0; e.preventDefault(); }
    else if (e.key === 'End') { viewport.scrollTop = viewport.scrollHeight; e.preventDefault(); }
  });

  // ---- Converting.
  let downloadUrls = [];
  function clearResult() {
    for (const u of downloadUrls) URL.revokeObjectURL(u);
    downloadUrls = [];
    $('result').hidden = true;
  }

  // The first input's name with the target's usual extension (upper case
  // for a DOS directory, as DOS wrote them); SyncTERM's list has its own name.
  function outputName(to) {
    const first = usable()[0];
    const base = first ? first.name.replace(/\.[^.]*$/, '') || 'directory' : 'directory';
    if (to.name === 'syncterm') return 'syncterm.lst';
    const ext = to.extensions.split(';')[0];
    return `${base}.${to.family === 'dos' ? ext.toUpperCase() : ext}`;
  }

  function offerDownload(link, bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    downloadUrls.push(url);
    link.href = url;
    link.download = name;
    link.textContent = `Download ${name} (${bytes.byteLength.toLocaleString('en')} bytes)`;
    link.hidden = false;
  }

  let phoneBookBytes = null, phoneBookName = '';
  async function convert() {
    showError(null);
    clearResult();
    const ready = usable();
    if (!ready.length) return;
    const to = typeNamed($('to').value);
    const wantBook = $('phonebook').checked;
    performance.mark('dm-convert');
    const r = await busy(`Converting to ${to.label}…`, async () => call({
      op: 'convert', handles: await handles(), to: to.name, sort: $('sort').value, dedupe: $('dedupe').checked,
      codePage: $('codepage').value, report: true, phoneBook: wantBook,
      phoneBookName: phoneBookName || 'phonebook.txt', phoneBookBytes: wantBook ? phoneBookBytes : null,
    }));
    if (!r.ok) { showError(r.error); return; }
    $('report').textContent = r.report || '(nothing to report)';
    const warnings = $('warnings');
    warnings.textContent = '';
    for (const w of r.warnings || []) {
      const li = document.createElement('li');
      li.textContent = w;
      warnings.append(li);
    }
    offerDownload($('download'), r.bytes, outputName(to));
    const bookLink = $('download-phonebook');
    if (wantBook && r.phoneBookBytes) offerDownload(bookLink, r.phoneBookBytes, phoneBookName && phoneBookBytes ? phoneBookName : 'phonebook.txt');
    else bookLink.hidden = true;
    $('result').hidden = false;
    performance.mark('dm-ready');
    $('report').focus();
  }

  // ---- Wiring.
  function fillTypes(types) {
    TYPES = types;
    $('to').textContent = '';
    for (const t of TYPES) if (t.canWrite) $('to').append(new Option(t.label, t.name));
    $('to').value = 'syncterm';
  }

  function init() {
    // The marks let a benchmark time the page from the choice of a file to
    // the entries shown, and from Convert to the download ready.
    $('files').addEventListener('change', async (e) => {
      performance.mark('dm-chosen');
      const files = [...e.target.files];
      e.target.value = '';
      await action('Reading…', () => addFiles(files));
      performance.mark('dm-shown');
    });
    const drop = $('drop');
    drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', async (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      await action('Reading…', () => addFiles([...e.dataTransfer.files]));
    });
    // A file dropped anywhere else must not make the browser leave the page.
    window.addEventListener('dragover', (e) => e.preventDefault());
    window.addEventListener('drop', (e) => e.preventDefault());
    for (const radio of document.querySelectorAll('input[name=view]')) {
      radio.addEventListener('change', () => { view = radio.value; viewport.scrollTop = 0; drawTable(); });
    }
    $('sort').addEventListener('change', () => action('Sorting…', refresh));
    $('dedupe').addEventListener('change', () => action('Reading…', refresh));
    $('convert-form').addEventListener('submit', (e) => { e.preventDefault(); action('Converting…', () => convert(e)); });
    for (const id of ['to', 'phonebook']) $(id).addEventListener('change', clearResult);
    // The code page decodes the DOS texts as they are read: read them again.
    $('codepage').addEventListener('change', () => action('Reading…', async () => {
      for (const input of inputs) if (input.handle) { await call({ op: 'close', handle: input.handle }); input.handle = 0; }
      await refresh();
    }));
    $('phonebook-file').addEventListener('change', (e) => action('Reading…', async () => {
      const f = e.target.files[0];
      phoneBookBytes = f ? await f.arrayBuffer() : null;
      phoneBookName = f ? f.name : '';
      if (f) $('phonebook').checked = true;
      clearResult();
    }));
    $('preview').addEventListener('select', showCursor);
    $('preview').addEventListener('keyup', showCursor);
    $('preview').addEventListener('mouseup', showCursor);
    for (const button of document.querySelectorAll('[data-use]')) {
      button.addEventListener('click', () => {
        const s = selectionInPreview();
        const fs = button.closest('fieldset');
        fs.querySelector('[data-part=column]').value = s.column;
        fs.querySelector('[data-part=length]').value = s.length;
      });
    }
    $('fields-apply').addEventListener('click', () => action('Reading…', applyFields));
    makeBadges();
    drawTable();
    // Start the converter while the user picks a file.
    starting = startWorker();
    starting.then((r) => (r.ok ? fillTypes(r.types) : showError(r.error)));
  }

  init();
})();
