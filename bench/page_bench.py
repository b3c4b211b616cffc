#!/usr/bin/python3
"""The page's figures, next to the native command line on the same inputs.

usage: page_bench.py PAGE_DIR ONE_FILE NATIVE_CLI BIG.FON BIG.LST

  - the page's size, each file as served and the one-file page, raw and gzipped
  - in a headless Chromium, from choosing the file to the entries shown, and
    from Convert to the download ready: the 32,767-entry Telix to syncterm, and
    the 100,000-entry syncterm.lst to Telix with a phone book; the native
    command line's whole process on the same input beside it (median of a few)
  - the first paint of the one-file page opened from disk
"""
import functools
import gzip
import os
import http.server
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

ROUNDS = int(os.environ.get("DM_PAGE_BENCH_ROUNDS", "5"))


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


Quiet.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}


def sizes(page_dir, one_file):
    print("== page size (bytes: raw, gzip -9)")
    total_raw = total_gz = 0
    for f in sorted(page_dir.iterdir()):
        data = f.read_bytes()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print(f"   {f.name:<22} {len(data):>9,} {gz:>9,}")
    print(f"   {'served, all files':<22} {total_raw:>9,} {total_gz:>9,}")
    data = one_file.read_bytes()
    print(f"   {one_file.name:<22} {len(data):>9,} {len(gzip.compress(data, 9)):>9,}")


def browser(tmp):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-dev-shm-usage",
                f"--user-data-dir={tmp / 'profile'}", "--window-size=1280,1000"]:
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def page_run(driver, url, path, to, phone_book):
    driver.get(url)
    WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.getElementById('to').options.length > 0"))
    driver.find_element(By.CSS_SELECTOR, "#files").send_keys(str(path))
    WebDriverWait(driver, 600).until(
        lambda d: d.execute_script("return performance.getEntriesByName('dm-shown').length > 0"))
    Select(driver.find_element(By.CSS_SELECTOR, "#to")).select_by_value(to)
    if phone_book:
        driver.find_element(By.CSS_SELECTOR, "#phonebook").click()
    driver.find_element(By.CSS_SELECTOR, "#convert").click()
    WebDriverWait(driver, 600).until(
        lambda d: d.execute_script("return performance.getEntriesByName('dm-ready').length > 0"))
    return driver.execute_script("""
        const t = (n) => performance.getEntriesByName(n)[0].startTime;
        return [t('dm-shown') - t('dm-chosen'), t('dm-ready') - t('dm-convert')];""")


def native_run(cli, args, cwd):
    start = time.perf_counter()
    subprocess.run([cli] + args, cwd=cwd, check=True, capture_output=True)
    return (time.perf_counter() - start) * 1000


def main():
    page_dir, one_file = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    cli, fon, lst = str(pathlib.Path(sys.argv[3]).resolve()), pathlib.Path(sys.argv[4]).resolve(), pathlib.Path(sys.argv[5]).resolve()
    sizes(page_dir, one_file)
    tmp = pathlib.Path(tempfile.mkdtemp(prefix="dm-page-bench-"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=str(page_dir)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    driver = browser(tmp)
    try:
        cases = [
            ("32,767-entry Telix -> syncterm", fon, "syncterm", False,
             ["convert", "--to", "syncterm", str(fon), str(tmp / "out.lst")]),
            ("100,000-entry syncterm.lst -> Telix + phone book", lst, "telix", True,
             ["convert", "--to", "telix", "--phonebook", str(tmp / "pb.txt"), str(lst), str(tmp / "OUT.FON")]),
        ]
        print("== from choosing the file to the download ready (median of %d, ms)" % ROUNDS)
        for title, path, to, book, args in cases:
            opens, converts, natives, reports = [], [], [], []
            for _ in range(ROUNDS):
                o, c = page_run(driver, url, path, to, book)
                opens.append(o)
                converts.append(c)
                (tmp / "pb.txt").unlink(missing_ok=True)
                natives.append(native_run(cli, args, tmp))
                (tmp / "pb.txt").unlink(missing_ok=True)
                # The page always makes the loss report: the command line doing the same.
                reports.append(native_run(cli, args[:1] + ["--report"] + args[1:], tmp))
                (tmp / "pb.txt").unlink(missing_ok=True)
            o, c = statistics.median(opens), statistics.median(converts)
            n, r = statistics.median(natives), statistics.median(reports)
            print(f"   {title}")
            print(f"      page: open and show {o:8.0f}  convert with report {c:8.0f}  total {o + c:8.0f}")
            print(f"      native command line, whole process          {n:8.0f}   page/native {(o + c) / n:5.1f} x")
            print(f"      native command line with --report           {r:8.0f}   page/native {(o + c) / r:5.1f} x")
        print("== first paint of the one-file page opened from disk (median of %d, ms)" % ROUNDS)
        paints = []
        for _ in range(ROUNDS):
            driver.get("about:blank")
            driver.get(one_file.as_uri())
            WebDriverWait(driver, 60).until(
                lambda d: d.execute_script("return performance.getEntriesByType('paint').length > 0"))
            paints.append(driver.execute_script(
                "return performance.getEntriesByType('paint').find(e => e.name === 'first-contentful-paint')"
                "?.startTime ?? performance.getEntriesByType('paint')[0].startTime"))
        print(f"   first contentful paint {statistics.median(paints):8.0f}")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
