#!/usr/bin/env python3
"""Puts the page together from web/page/ and the converter's module.

OUT/page/        the files for serving: index.html, style.css, app.js,
                 worker.js, engine.js, engine.wasm
OUT/dialmorph.html  the same page as one file that opens from disk: the style,
                 the script, the worker (with the module's loader) and the
                 module itself (base64) inlined; the worker starts from a blob.
"""
import argparse
import base64
import pathlib
import shutil
import sys

# Requests may go to this page's own files only (the served page fetches its
# worker and module); the one-file page needs none at all.
CSP_SERVED = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
              "connect-src 'self'; style-src 'self'; img-src data: blob:; form-action 'none'; base-uri 'none'")
CSP_ONE_FILE = ("default-src 'none'; script-src 'unsafe-inline' blob: 'wasm-unsafe-eval'; worker-src blob:; "
                "style-src 'unsafe-inline'; img-src data: blob:; form-action 'none'; base-uri 'none'")


def inline_text(kind, text, attrs=""):
    # An inline block ends at the first "</" + kind: refuse rather than break.
    if ("</" + kind) in text.lower():
        sys.exit(f"build_page.py: the text for an inline <{kind}> holds '</{kind}'")
    return f"<{kind}{attrs}>\n{text}\n</{kind}>"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", required=True)
    ap.add_argument("--badges", required=True)
    ap.add_argument("--engine", required=True, help="the module's loader (.js); its .wasm lies beside it")
    ap.add_argument("--version", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    src = pathlib.Path(a.sources)
    out = pathlib.Path(a.out)
    engine_js = pathlib.Path(a.engine)
    engine_wasm = engine_js.with_suffix(".wasm")
    html = (src / "index.html").read_text(encoding="utf-8").replace("@VERSION@", a.version)
    style = (src / "style.css").read_text(encoding="utf-8")
    app = (src / "app.js").read_text(encoding="utf-8")
    worker = (src / "worker.js").read_text(encoding="utf-8")
    loader = engine_js.read_text(encoding="utf-8")
    wasm = engine_wasm.read_bytes()
    badges = base64.b64encode(pathlib.Path(a.badges).read_bytes()).decode("ascii")
    badges_block = f'<script type="text/plain" id="dm-badges">{badges}</script>'

    page = out / "page"
    page.mkdir(parents=True, exist_ok=True)
    (page / "style.css").write_text(style, encoding="utf-8")
    (page / "app.js").write_text(app, encoding="utf-8")
    (page / "worker.js").write_text(worker, encoding="utf-8")
    (page / "engine.js").write_text(loader, encoding="utf-8")
    shutil.copyfile(engine_wasm, page / "engine.wasm")
    served = (html.replace("@CSP@", CSP_SERVED)
              .replace("@STYLE@", '<link rel="stylesheet" href="style.css">')
              .replace("@SCRIPT@", badges_block + '\n<script src="app.js"></script>'))
    (page / "index.html").write_text(served, encoding="utf-8")

    one = (html.replace("@CSP@", CSP_ONE_FILE)
           .replace("@STYLE@", inline_text("style", style))
           .replace("@SCRIPT@", "\n".join([
               badges_block,
               inline_text("script", loader + "\n" + worker, ' type="text/plain" id="dm-worker"'),
               f'<script type="text/plain" id="dm-wasm">{base64.b64encode(wasm).decode("ascii")}</script>',
               inline_text("script", app),
           ])))
    (out / "dialmorph.html").write_text(one, encoding="utf-8")


if __name__ == "__main__":
    main()
