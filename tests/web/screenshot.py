#!/usr/bin/python3
"""The README's picture of the page: the desktop program's sample boards as a
Telix directory, opened in the served page in a headless Chromium and
converted to syncterm, so that the entries and the loss report both show.

usage: screenshot.py PAGE_DIR NATIVE_CLI OUT.png [WIDTH]
"""
import functools
import http.server
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

# The made-up boards of the desktop program's screenshots (555 numbers of fiction):
# name, phone, baud, data bits, stop bits, parity, last call, calls, protocol, terminal, password, script.
SAMPLES = [
    ("The Rusty Modem BBS", "555-0142", 4, 4, 0, 0, "930415", 212, 8, 4, "rust", "RUSTY.SLT"),
    ("Night Owl Online", "1-555-0199", 6, 4, 0, 0, "950102", 1534, 8, 4, "hoot", "OWL.SLT"),
    ("Castle Keep", "555-0177", 7, 4, 0, 0, "960630", 87, 6, 3, "", "CASTLE.SLT"),
    ("Mainframe Gateway", "555-0100,,22", 3, 3, 0, 1, "911120", 12, 10, 17, "guest", ""),
    ("Fidonet Hub 1:555/1", "555-0111", 8, 4, 0, 0, "970301", 4410, 12, 4, "", "FIDO.SLT"),
    ("Old Timers Forum", "555-0123", 1, 3, 2, 1, "", 0, 0, 10, "", ""),
    ("Satellite Uplink", "555-0166", 11, 4, 0, 0, "990909", 65535, 21, 5, "sat", "UPLINK.SLT"),
    ("Dragon's Lair", "555-0155", 5, 4, 0, 0, "940812", 301, 8, 5, "fire", "LAIR.SLT"),
    ("Pizza & Pascal", "555-0188", 9, 4, 0, 0, "980214", 45, 8, 4, "", ""),
    ("Teletype Museum", "555-0110", 0, 3, 2, 2, "900101", 3, 9, 10, "", ""),
    ("Midnight Express", "555-0133", 10, 4, 0, 0, "990101", 999, 8, 4, "", "EXPRESS.SLT"),
    ("Weather Wire", "555-0120", 2, 4, 0, 3, "920505", 17, 1, 16, "", ""),
]
HEADER = ("name,phone,password,script,baudCode,dataBitsCode,stopBitsCode,parityCode,lastCall,totalCalls,"
          "protocolCode,terminalCode,prefixCode,options,connection,host,port,user,comment")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


Quiet.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}


def main():
    page_dir, cli, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]).resolve(), pathlib.Path(sys.argv[3])
    width = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    tmp = pathlib.Path(tempfile.mkdtemp(prefix="dm-shot-"))
    csv = tmp / "boards.csv"
    rows = [HEADER]
    for name, phone, baud, data, stop, parity, last, calls, proto, term, pw, script in SAMPLES:
        quoted = f'"{name}"' if "," in name else name
        rows.append(f"{quoted},{phone if ',' not in phone else chr(34) + phone + chr(34)},{pw},{script},{baud},{data},"
                    f"{stop},{parity},{last},{calls},{proto},{term},0,4,modem,,0,,")
    csv.write_bytes(("\r\n".join(rows) + "\r\n").encode())
    fon = tmp / "BOARDS.FON"
    subprocess.run([str(cli), "convert", "--from", "csv", "--to", "telix", str(csv), str(fon)], check=True)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=str(page_dir)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--hide-scrollbars",
                f"--user-data-dir={tmp / 'profile'}", f"--window-size={width},1500", "--force-color-profile=srgb"]:
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        wait = WebDriverWait(driver, 60)
        wait.until(lambda d: d.execute_script("return document.getElementById('to').options.length > 0"))
        done = lambda: int(driver.execute_script("return document.body.dataset.done || '0'"))
        before = done()
        driver.find_element(By.CSS_SELECTOR, "#files").send_keys(str(fon))
        wait.until(lambda d: done() > before)
        Select(driver.find_element(By.CSS_SELECTOR, "#to")).select_by_value("procomm")
        before = done()
        driver.find_element(By.CSS_SELECTOR, "#convert").click()
        wait.until(lambda d: done() > before)
        driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.set_window_size(width, height + 40)
        driver.save_screenshot(str(out))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
