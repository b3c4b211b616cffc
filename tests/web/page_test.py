#!/usr/bin/python3
"""The page end to end in a headless Chromium: files opened through the file
chooser, conversions downloaded, and every download compared byte for byte with
what the native command line writes from the same input.

usage: page_test.py   (the environment names the builds:)
  DM_PAGE_DIR      build/web/page        the files for serving
  DM_ONE_FILE      build/web/dialmorph.html
  DM_NATIVE_CLI    build/native/bin/dialmorph
  DM_FIXTURES      tests/fixtures
"""
import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE_DIR = pathlib.Path(os.environ.get("DM_PAGE_DIR", "build/web/page")).resolve()
ONE_FILE = pathlib.Path(os.environ.get("DM_ONE_FILE", "build/web/dialmorph.html")).resolve()
CLI = str(pathlib.Path(os.environ.get("DM_NATIVE_CLI", "build/native/bin/dialmorph")).resolve())
FIXTURES = pathlib.Path(os.environ.get("DM_FIXTURES", "tests/fixtures")).resolve()
WAIT = 60


def native(args, cwd):
    return subprocess.run([CLI] + args, cwd=cwd, capture_output=True)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        # The module must be served as what it is for streaming compilation.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


Quiet.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                        ".js": "text/javascript"}


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pathlib.Path(tempfile.mkdtemp(prefix="dm-page-"))
        cls.downloads = cls.tmp / "downloads"
        cls.downloads.mkdir()
        cls.inputs = cls.make_inputs(cls.tmp / "in")
        handler = functools.partial(Quiet, directory=str(PAGE_DIR))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-dev-shm-usage",
                    "--allow-file-access-from-files", f"--user-data-dir={cls.tmp / 'profile'}",
                    "--window-size=1280,1000"]:
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(cls.downloads)})
        cls.driver.execute_cdp_cmd("Network.enable", {})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    @classmethod
    def make_inputs(cls, folder):
        """One input of every type the page reads, the ones we have no fixture of
        written by the native command line."""
        folder.mkdir()
        fon = folder / "PHONE.FON"
        shutil.copyfile(FIXTURES / "e2e_three.fon", fon)
        files = {"telix": fon}
        for name, to in [("OLD.DIR", "procomm"), ("PLUS.DIR", "procomm-plus")]:
            subprocess.run([CLI, "convert", "--to", to, str(fon), str(folder / name)], check=True)
            files[to] = folder / name
        lst = folder / "syncterm.lst"
        shutil.copyfile(FIXTURES / "lists" / "every_key.lst", lst)
        files["syncterm"] = lst
        for name, to in [("fonebook.txt", "qodem"), ("ours.csv", "csv"), ("ours.json", "json")]:
            subprocess.run([CLI, "convert", "--to", to, str(lst), str(folder / name)], check=True,
                           capture_output=True)
            files[to] = folder / name
        shutil.copyfile(FIXTURES / "lists" / "bbslist.csv", folder / "bbslist.csv")
        files["bbsguide"] = folder / "bbslist.csv"
        return files

    # ---- Driving the page

    def open_page(self, url=None):
        self.driver.get(url or self.url)
        # Ready once the converter has started and filled in its types.
        WebDriverWait(self.driver, WAIT).until(
            lambda d: d.execute_script("return document.getElementById('to').options.length > 0"))

    def wait_idle(self):
        WebDriverWait(self.driver, WAIT).until(
            lambda d: d.execute_script("return !document.body.hasAttribute('aria-busy')"))

    def done(self):
        return int(self.driver.execute_script("return document.body.dataset.done || '0'"))

    def act(self, do):
        """Does what a user does, then waits until the page has finished it."""
        before = self.done()
        do()
        WebDriverWait(self.driver, WAIT).until(lambda d: self.done() > before)
        self.wait_idle()

    def find(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def open_files(self, *paths):
        self.act(lambda: self.find("#files").send_keys("\n".join(str(p) for p in paths)))

    def error_text(self):
        box = self.find("#error")
        return box.text if box.is_displayed() else ""

    def count(self):
        return self.driver.execute_script("return document.getElementById('table').getAttribute('aria-rowcount')")

    def convert(self, to, sort="", phone_book=False):
        Select(self.find("#to")).select_by_value(to)
        if Select(self.find("#sort")).first_selected_option.get_attribute("value") != sort:
            self.act(lambda: Select(self.find("#sort")).select_by_value(sort))
        box = self.find("#phonebook")
        if box.is_selected() != phone_book:
            box.click()
        for f in self.downloads.iterdir():
            f.unlink()
        self.act(lambda: self.find("#convert").click())
        self.assertEqual(self.error_text(), "")
        self.assertTrue(self.find("#result").is_displayed())

    def download(self, link="#download"):
        a = self.find(link)
        name = a.get_attribute("download")
        a.click()
        target = self.downloads / name
        WebDriverWait(self.driver, WAIT).until(lambda d: target.exists() and not any(
            p.suffix == ".crdownload" for p in self.downloads.iterdir()))
        data = target.read_bytes()
        target.unlink()
        return data

    def requests_elsewhere(self):
        """Every resource the page loaded that is not one of its own files."""
        entries = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        return [e for e in entries if not (e.startswith(self.url.rsplit("/", 1)[0]) or e.startswith("blob:")
                                           or e.startswith("data:") or e.startswith("file:"))]

    # ---- The cases

    def test_every_type_opens_and_every_type_is_written_as_the_command_line_writes_it(self):
        writable = ["procomm", "procomm-plus", "telix", "syncterm", "qodem", "csv", "json"]
        # Each input to the next writable type in turn, and the Telix input to all.
        plan = [(t, writable[(i + 1) % len(writable)], "") for i, t in enumerate(sorted(self.inputs))]
        plan += [("telix", to, "name") for to in writable]
        for source, to, sort in plan:
            with self.subTest(source=source, to=to, sort=sort):
                self.open_page()
                path = self.inputs[source]
                self.open_files(path)
                self.assertEqual(self.error_text(), "")
                listed = json.loads(native(["list", "--json", path.name], path.parent).stdout)
                self.assertEqual(self.count(), str(len(listed)))
                # The rows in sight come from the worker as the table needs them.
                self.assertIn(listed[-1]["name"] if sort else listed[0]["name"], self.find("#table").text)
                self.convert(to, sort)
                got = self.download()
                expected = self.tmp / "expected"
                args = ["convert", "--to", to] + (["--sort", sort] if sort else []) + [path.name, str(expected)]
                r = native(args, path.parent)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(got, expected.read_bytes())
        self.assertEqual(self.requests_elsewhere(), [])

    def test_text_list_with_fields_marked_on_the_preview(self):
        self.open_page()
        path = FIXTURES / "bbs_list.txt"
        self.open_files(path)
        self.assertTrue(self.find("#fields-section").is_displayed())
        preview = self.find("#preview")
        # Select each field's sample on line 3, as a user would with the mouse.
        text = preview.get_attribute("value")
        line3 = text.split("\n")[2]
        start3 = sum(len(l) + 1 for l in text.split("\n")[:2])
        for field, sample in [("name", "Pearly Gates             "), ("phone", "1-212-555-0199"), ("baud", "14400")]:
            at = start3 + line3.index(sample)
            self.driver.execute_script("arguments[0].focus(); arguments[0].setSelectionRange(arguments[1], arguments[2])",
                                       preview, at, at + len(sample))
            self.find(f"[data-use={field}]").click()
        columns = self.driver.execute_script(
            "return [...document.querySelectorAll('.fields input')].map(i => i.value)")
        self.assertEqual(columns, ["0", "25", "26", "14", "41", "5"])
        self.act(lambda: self.find("#fields-apply").click())
        self.assertEqual(self.error_text(), "")
        self.convert("telix")
        got = self.download()
        expected = self.tmp / "text.fon"
        r = native(["convert", "--from", "text", "--name", "0,25", "--phone", "26,14", "--baud", "41,5", "--to", "telix",
                    path.name, str(expected)], path.parent)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.count(), "5")
        self.assertEqual(got, expected.read_bytes())

    def test_phone_book_merged_and_the_loss_report_before_the_download(self):
        self.open_page()
        path = self.inputs["syncterm"]
        self.open_files(path)
        existing = self.tmp / "existing-phonebook.txt"
        existing.write_bytes(b"5551234 old.example.org:23\n")
        self.act(lambda: self.find("#phonebook-file").send_keys(str(existing)))
        self.convert("telix", phone_book=True)
        report = self.find("#report").text
        got = self.download()
        got_book = self.download("#download-phonebook")

        book = self.tmp / "phonebook.txt"
        shutil.copyfile(existing, book)
        expected = self.tmp / "book.fon"
        r = native(["convert", "--report", "--to", "telix", "--phonebook", str(book), path.name, str(expected)],
                   path.parent)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(got, expected.read_bytes())
        self.assertEqual(got_book, book.read_bytes())
        self.assertIn(b"old.example.org:23", got_book)
        self.assertEqual(report.strip(), r.stdout.decode().strip())
        self.assertIn("'Bare Minimum': left out", report)

    def test_several_files_merged_with_duplicates_dropped(self):
        self.open_page()
        folder = self.inputs["telix"].parent
        # The Telix file twice (under another name) and a list: the copy's entries are all duplicates.
        twin = folder / "TWIN.FON"
        shutil.copyfile(self.inputs["telix"], twin)
        self.open_files(self.inputs["telix"], twin, self.inputs["syncterm"])
        self.assertEqual(self.count(), "8")
        self.act(lambda: self.find("#dedupe").click())
        self.assertEqual(self.count(), "5")
        self.convert("csv", sort="phone")
        warnings = self.find("#warnings").text
        # The page always makes the report, so its warnings are those of --report.
        r = native(["merge", "--report", "--dedupe", "--sort", "phone", "--to", "csv", str(self.tmp / "merged.csv"),
                    "PHONE.FON", "TWIN.FON", "syncterm.lst"], folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.download(), (self.tmp / "merged.csv").read_bytes())
        self.assertEqual(warnings.splitlines(), r.stderr.decode().strip().splitlines())
        self.assertEqual(self.find("#report").text.strip(), r.stdout.decode().strip())

    def test_damaged_files_are_told_with_the_command_lines_words_and_the_page_goes_on(self):
        self.open_page()
        good = self.inputs["telix"].read_bytes()
        cases = [
            ("damaged.fon", good[:40]),                        # a Telix header cut short
            ("noise.dat", bytes(range(256)) * 7),              # nothing tells its type
        ]
        for name, data in cases:
            with self.subTest(name=name):
                bad = self.tmp / "in" / name
                bad.write_bytes(data)
                self.open_files(bad)
                r = native(["list", name], bad.parent)
                self.assertNotEqual(r.returncode, 0)
                # The page has no --help to point to; every other line is the same.
                lines = [l for l in r.stderr.decode().strip().splitlines() if l != "Try 'dialmorph --help'."]
                self.assertTrue(lines)
                for line in lines:
                    self.assertIn(line, self.find("#inputs").text)
                    self.assertIn(line, self.error_text())
        # Still usable: a good file next to the bad ones converts.
        self.open_files(self.inputs["telix"])
        self.assertEqual(self.count(), "3")
        self.convert("procomm-plus")
        expected = self.tmp / "after.dir"
        native(["convert", "--to", "procomm-plus", "PHONE.FON", str(expected)], self.inputs["telix"].parent)
        self.assertEqual(self.download(), expected.read_bytes())

    def test_the_one_file_page_works_from_disk(self):
        folder = self.tmp / "anywhere"
        folder.mkdir()
        copy = folder / "dialmorph.html"
        shutil.copyfile(ONE_FILE, copy)
        self.open_page(copy.as_uri())
        path = self.inputs["telix"]
        self.open_files(path)
        self.assertEqual(self.error_text(), "")
        self.assertEqual(self.count(), "3")
        self.convert("syncterm")
        expected = self.tmp / "disk.lst"
        native(["convert", "--to", "syncterm", path.name, str(expected)], path.parent)
        self.assertEqual(self.download(), expected.read_bytes())
        self.assertEqual(self.requests_elsewhere(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
