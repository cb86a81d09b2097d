#!/usr/bin/env python3
"""Uploads a real data file to services of the test's own: what arrives, what their answers lead to, what is told.

Usage: upload_test.py PROGRAM SAMPLE SCHOOL-GENERATOR
"""

import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from upload_server import GOOD, IMPORT, LOGIN, UPLOAD, Service, answer, make_certificates, redirect

PROGRAM = SAMPLE = GENERATOR = ""
PIN = 'p"1N\u00e4 7'
API_TOKEN = "api-T0ken"
PASSWORD = "s3rv3r"
SECRETS = {"sdui": [PIN, "T0ken/+=.", PASSWORD], "iserv": [API_TOKEN, PASSWORD]}
SENT = "Upload successfully finished."
UNCHANGED = "No changes detected since last upload. No Upload."
BIG = 17 << 20


def endless(head):
    """More than any answer may have."""
    def blocks():
        yield head
        for _ in range(BIG >> 16):
            yield b" " * 65536
    return blocks


def slow(found):
    def blocks():
        for byte in range(0, len(found), 16):
            yield found[byte:byte + 16]
            time.sleep(0.05)
    return blocks


class Upload(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.common = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.common.cleanup)
        cls.certificates = make_certificates(cls.common.name)
        cls.authority = os.path.join(cls.common.name, "ca.pem")

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.environment = {"XDG_CONFIG_HOME": os.path.join(self.folder, "settings"), "HOME": self.folder}

    def service(self, **options):
        found = Service(**options)
        found.__enter__()
        self.addCleanup(found.__exit__)
        return found

    def configure(self, url, plan=""):
        """@return the path of a configuration file"""
        common = {"sourceFileName": plan or SAMPLE, "serverPassword": PASSWORD}
        settings = {"sduiExport": {**common, "sduiPin": PIN, "sduiUrl": url},
                    "iServExport": {**common, "iServUrl": url, "iServApiToken": API_TOKEN}}
        path = os.path.join(self.folder, "config.json")
        with open(path, "w", encoding="utf-8") as file:
            json.dump({"Velmora": settings}, file)
        return path

    def upload(self, provider, url, **environment):
        """Runs an upload. @return its last line, and its exit code"""
        path = self.configure(url)
        done = subprocess.run([PROGRAM, "export", "-c", path, "-p", provider, "-minimal-display"], check=False,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                              env={**self.environment, **environment})
        output = done.stdout.decode("utf-8")
        for secret in SECRETS[provider]:
            self.assertNotIn(secret.lower(), output.lower())
        self.assertEqual(done.stderr, b"")
        lines = output.split("\n")[:-1]
        name = {"sdui": "Sdui", "iserv": "IServ"}[provider]
        self.assertEqual(lines[:2], ["Open VELMORA file...", f"Start Upload to {name}..."])
        self.assertEqual(lines[2:-1], [] if done.returncode == 0 else [""])
        return lines[-1], done.returncode

    def forget(self):
        path = os.path.join(self.folder, "settings", "velmora", "preferences.xml")
        if os.path.exists(path):
            os.remove(path)

    def test_what_arrives_at_sdui(self):
        service = self.service()
        self.assertEqual(self.upload("sdui", service.url + "/"), (SENT, 0))
        login, sent = service.requests
        self.assertEqual((login.path, json.loads(login.body)), (LOGIN, {"code": PIN}))
        self.assertEqual(sent.path, UPLOAD)
        self.assertEqual((login.headers["Content-Type"], sent.headers["Authorization"]),
                         ("application/json", "Bearer T0ken/+=."))
        for request in (login, sent):
            self.assertEqual((request.headers["User-Agent"], request.headers["Accept"], request.headers["Expect"]),
                             ("Velmora HTTP Client", "application/json", None))
        with open(SAMPLE, "rb") as file:
            self.assertEqual(sent.parts(), [("velmora6-file", SAMPLE, file.read())])

    def test_what_arrives_at_iserv(self):
        service = self.service()
        service.answers["/school" + IMPORT] = answer()
        self.assertEqual(self.upload("iserv", service.url + "/school/"), (SENT, 0))
        (sent,) = service.requests
        self.assertEqual(sent.path, "/school" + IMPORT)
        self.assertEqual((sent.headers["User-Agent"], sent.headers["Accept"]),
                         ("Velmora HTTP Client", "application/json"))
        token, document = sent.parts()
        self.assertEqual(token, ("token", None, API_TOKEN.encode()))
        self.assertEqual(document[:2], ("velmora", None))
        self.assertIsInstance(json.loads(document[2].decode("utf-8-sig")), dict)

    def test_what_is_unchanged_is_not_sent_again(self):
        service = self.service()
        for provider, calls in (("sdui", [LOGIN]), ("iserv", [])):
            with self.subTest(provider):
                self.assertEqual(self.upload(provider, service.url), (SENT, 0))
                service.requests.clear()
                self.assertEqual(self.upload(provider, service.url), (UNCHANGED, 0))
                self.assertEqual(service.paths(), calls)
        # A wrong access code is told all the same, and a state that cannot be read or written harms nobody.
        service.answers[LOGIN] = answer("401 No", {"status": "error", "meta": {"errors": ["Wrong", "", "code"]}})
        self.assertEqual(self.upload("sdui", service.url), ("[Error] [Sdui] Wrong code", 1))
        with open(os.path.join(self.folder, "settings", "velmora", "preferences.xml"), "wb") as file:
            file.write(b"<Preferences>")
        self.assertEqual(self.upload("iserv", service.url), (SENT, 0))
        self.environment["XDG_CONFIG_HOME"] = SAMPLE
        self.assertEqual([self.upload("iserv", service.url) for _ in range(2)], [(SENT, 0)] * 2)

    def test_answers(self):
        """What an answer leads to, and that a failed upload is made again."""
        service = self.service()
        cut = b"HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n{"
        failed = '[Error] HTTP request to "127.0.0.1" failed: '
        told = {"status": "ERROR", "meta": {"errors": ["One", {"a": 1}, "", 2]}}
        cases = [  # service, path, its answer, the line
            ("sdui", LOGIN, answer(body={"data": {}}), "[Error] [Sdui] No token in response"),
            ("sdui", LOGIN, answer(body={"data": {"token": "a\r\nX: y"}}), "[Error] [Sdui] Unusable token in response"),
            ("sdui", LOGIN, answer(body=[1]), SENT),
            ("sdui", LOGIN, answer("500 ", b"<html>"), SENT),
            ("sdui", LOGIN, answer("403 Not you", {}), "[Error] [Sdui] Not you"),
            ("sdui", LOGIN, answer("403", {"status": "fail"}), "[Error] [Sdui] Forbidden"),
            ("sdui", LOGIN, answer("400 No", {"status": "Error"}), "[Error] [Sdui] Unknown Error"),
            ("sdui", LOGIN, cut, failed),
            ("sdui", LOGIN, endless(b"HTTP/1.1 200 OK\r\n\r\n"), failed + "the answer is larger than 16 MiB."),
            ("sdui", UPLOAD, answer("500 No", told), "[Error] [Sdui] One 2"),
            ("sdui", UPLOAD, answer("500 No", {**told, "meta": {"errors": PIN.split(" ")}}), "[Error] [Sdui] ***"),
            ("sdui", UPLOAD, answer("500 No", {**told, "meta": {"errors": ["a" * 999] * 9}}),
             "[Error] [Sdui] " + " ".join(["a" * 999] * 5)[:4092]),
            ("sdui", UPLOAD, answer("201 Made", {}), "[Error] [Sdui] Made"),
            ("sdui", UPLOAD, answer("500 No", b"["), SENT),
            ("sdui", UPLOAD, b"", failed),
            ("iserv", IMPORT, answer("400 No", {"message": "Bad\n\u001b[31m plan"}), "[Error] [IServ] Bad [31m plan"),
            ("iserv", IMPORT, answer("404 Nowhere", {"message": None}), "[Error] [IServ] Nowhere"),
            ("iserv", IMPORT, answer("599", {}), "[Error] [IServ] HTTP status 599"),
            ("iserv", IMPORT, slow(answer("503 ", {"message": "later"})), "[Error] [IServ] later"),
            ("iserv", IMPORT, answer("500 No", b"[" * 100000), SENT),
            ("iserv", IMPORT, answer("500 No", b"[" + b"{}," * 1000000 + b"{}]"), SENT),
            ("iserv", IMPORT, answer("500 No"), SENT),
            ("iserv", IMPORT, answer("200 OK", {"message": "no matter"}), SENT),
            ("iserv", IMPORT, endless(b"HTTP/1.1 200 OK\r\nX: "), failed),
            ("iserv", IMPORT, b"HTTP/1.1 200 OK\r\nX", failed + "the answer breaks off in its headers."),
            ("sdui", UPLOAD, b"HTTP/1.1 200 OK\r\n", failed + "the answer breaks off in its headers."),
            ("iserv", IMPORT, b"SSH-2.0\r\n\r\n", failed),
        ]
        for provider, path, found, line in cases:
            with self.subTest(path=path, line=line):
                self.forget()
                service.answers = service.server.answers = {**GOOD, path: found}
                last, code = self.upload(provider, service.url)
                self.assertEqual((last[:len(line)], code), (line, 0 if line == SENT else 1))
                self.assertEqual(last if line != failed else line, line)
                service.server.answers = GOOD
                self.assertEqual(self.upload(provider, service.url), (UNCHANGED if line == SENT else SENT, 0))

    def test_redirects(self):
        service, other = self.service(), self.service()
        for status in (307, 308):
            for hops in range(1, 5):
                self.forget()
                stations = [IMPORT, *(f"/{hop}?a=b" for hop in range(hops))]
                service.server.answers = {here: redirect(status, there) for here, there in zip(stations, stations[1:])}
                service.server.answers[stations[-1]] = answer()
                service.requests.clear()
                expected = (SENT, 0) if hops <= 3 else (f"[Error] [IServ] moved {status}", 1)
                self.assertEqual(self.upload("iserv", service.url), expected)
                self.assertEqual(service.paths(), stations[:4])
                self.assertEqual(len({str(request.parts()) for request in service.requests}), 1)
        service.server.answers = {IMPORT: redirect(307, f"http://localhost:{service.port}/a"), "/a": answer()}
        self.forget()
        self.assertEqual(self.upload("iserv", f"http://LOCALHOST:{service.port}"), (SENT, 0))
        self.forget()
        for status, target in ((301, "/a"), (302, "/a"), (303, "/a"), (307, other.url + IMPORT),
                               (307, "https:" + service.url[5:]), (308, f"http://localhost:{service.port}/"),
                               (307, "ftp://127.0.0.1/"), (307, "")):
            with self.subTest(status=status, target=target):
                service.requests.clear()
                service.server.answers = {IMPORT: redirect(status, target), "/a": answer()}
                self.assertEqual(self.upload("iserv", service.url), (f"[Error] [IServ] moved {status}", 1))
                self.assertEqual(len(service.requests), 1)
        self.assertEqual(other.requests, [])

    def test_a_name_and_its_certificate(self):
        service = self.service(certificate=self.certificates["here"])
        url = service.url.replace("127.0.0.1", "localhost")
        self.assertEqual(self.upload("iserv", url, SSL_CERT_FILE=self.authority), (SENT, 0))
        other = self.service(certificate=self.certificates["elsewhere"])
        wrong = self.certificates["elsewhere"][0]
        for url, file in ((other.url.replace("127.0.0.1", "localhost"), self.authority), (url, wrong)):
            self.assertEqual(self.upload("sdui", url, SSL_CERT_FILE=file)[1], 1)
        self.assertEqual((service.paths(), other.requests), ([IMPORT], []))

    def test_certificates(self):
        here = self.service(certificate=self.certificates["here"])
        elsewhere = self.service(certificate=self.certificates["elsewhere"])
        for service, environment in ((here, {}), (elsewhere, {"SSL_CERT_FILE": self.authority}),
                                     (here, {"SSL_CERT_FILE": self.certificates["elsewhere"][0]}),
                                     (here, {"SSL_CERT_FILE": "missing.pem"})):
            with self.subTest(environment=environment):
                last, code = self.upload("sdui", service.url, **environment)
                self.assertEqual(code, 1)
                self.assertRegex(last, r'^\[Error\] HTTP request to "127\.0\.0\.1" failed: .*(certificate|SSL).*\.$')
                self.assertEqual(service.requests, [])
        self.assertEqual(self.upload("sdui", here.url, SSL_CERT_FILE=self.authority), (SENT, 0))
        here.server.answers = {IMPORT: redirect(307, "http://127.0.0.1:%d/" % here.port)}
        self.assertEqual(self.upload("iserv", here.url, SSL_CERT_FILE=self.authority), ("[Error] [IServ] moved 307", 1))

    def test_proxies(self):
        proxy, service = self.service(), self.service(certificate=self.certificates["here"])
        proxy.answers["http://school.invalid" + IMPORT] = answer()
        self.assertEqual(self.upload("iserv", "http://school.invalid", http_proxy=proxy.url), (SENT, 0))
        proxy.answers["http://school.invalid/a" + IMPORT] = answer("407 No", {"message": "no bWU6cDpx, p:q"})
        self.forget()
        self.assertEqual(self.upload("iserv", "http://school.invalid/a", http_proxy=proxy.url.replace("//", "//me:p%3Aq@")),
                         ("[Error] [IServ] no ***, ***", 1))
        del proxy.requests[1:]
        secured = {"https_proxy": proxy.url, "SSL_CERT_FILE": self.authority}
        self.assertEqual(self.upload("sdui", service.url, **secured), (SENT, 0))
        self.assertEqual(proxy.paths()[1:], [f"127.0.0.1:{service.port}"] * 2)
        self.assertEqual(service.paths(), [LOGIN, UPLOAD])
        self.forget()
        last, code = self.upload("iserv", "http://school.invalid", http_proxy=f"http://me:{PASSWORD}@:x")
        self.assertEqual(code, 1)
        self.assertRegex(last, r'^\[Error\] HTTP request to "school\.invalid" failed: .*proxy')

    def test_no_service(self):
        with Service() as gone:
            pass
        no_answer, no_address = 'HTTP request to "127.0.0.1" failed: ', "An address of a service "
        for url, line in ((gone.url, no_answer), (f"http://me:{PASSWORD}@127.0.0.1:{gone.port}", no_answer),
                          ("school.invalid", no_address), (f"ftp://me:{PASSWORD}@school.invalid", no_address),
                          ("https://school.invalid/#", no_address)):
            for provider in ("sdui", "iserv"):
                last, code = self.upload(provider, url)
                self.assertEqual((last[:len(line) + 8], code), ("[Error] " + line, 1))
        for provider, line in (("sdui", 'service is missing: set "sduiUrl" in "sduiExport".'),
                               ("iserv", 'server is missing: set "iServUrl" in "iServExport".')):
            last, code = self.upload(provider, "")
            self.assertEqual((last.split("] ", 2)[2], code), ("The address of the " + line, 1))

    def test_log(self):
        """A log tells each call and no secret."""
        service = self.service()
        program, log = (os.path.join(self.folder, name) for name in ("velmora", "log.csv"))
        shutil.copy(PROGRAM, program)
        with open(program + ".log.config", "w", encoding="utf-8") as file:
            file.write(f'<Preferences><Logs><CSVLog><FileName Value="{log}"/></CSVLog></Logs>'
                       '<Namespaces><Velmora.Upload Value=""/></Namespaces></Preferences>')
        service.answers[f"/{API_TOKEN}{LOGIN}"] = answer("401 No " + PASSWORD, {})
        with Service() as gone:
            pass
        for provider, url in (("sdui", service.url), ("iserv", service.url), ("iserv", gone.url)):
            self.forget()
            url = url.replace("//", f"//me:{PASSWORD}@") + "/" + API_TOKEN
            subprocess.run([program, "export", "-c", self.configure(url), "-p", provider], check=False, timeout=120,
                           stdout=subprocess.DEVNULL, env=self.environment)
        with open(log, encoding="utf-8-sig", newline="") as file:
            told = [row[2:] for row in csv.reader(file, delimiter=";")]
        words = ("INFO", "INFO", "ERROR")
        self.assertEqual([row[:3] for row in told], [["Velmora.Upload", "", word] for word in words])
        for row, line in zip(told, (rf"{service.url}/{API_TOKEN}{LOGIN} \(\d\d bytes\): 401 No \*\*\* \(2 bytes\)",
                                    rf"{service.url}/\*\*\*{IMPORT} \(\d+ bytes\): 404 Not Found \(0 bytes\)",
                                    rf'{gone.url}/\*\*\*{IMPORT}: HTTP request to "127\.0\.0\.1" failed: .*')):
            self.assertRegex(row[3], f"^POST {line}$")

    def test_memory(self):
        """An upload to Sdui takes the memory of an export and that of the document."""
        service = self.service()
        plan = os.path.join(self.folder, "plan.velmora")
        subprocess.run([GENERATOR, "--scale", "2", plan], check=True, timeout=120)
        taken = []
        for arguments in (["-s", "file", "-fn", plan, "-o", os.path.join(self.folder, "out")],
                          ["-c", self.configure(service.url, plan), "-p", "sdui"]):
            # The counted size of a child begins with that of its parent: this one is small.
            code = "import os, resource, sys; os.spawnv(os.P_WAIT, sys.argv[1], sys.argv[1:]); " \
                   "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"
            done = subprocess.run([sys.executable, "-c", code, PROGRAM, "export", *arguments], check=True, timeout=120,
                                  stdout=subprocess.PIPE, env=self.environment)
            taken.append(int(done.stdout.split()[-1]))
        self.assertEqual(service.paths(), [LOGIN, UPLOAD])
        self.assertLess(taken[1], taken[0] + 1.3 * os.path.getsize(plan) / 1024)

    def test_secrets(self):
        """The output holds no secret (upload looks for them), whatever a service answers."""
        service = self.service()
        for provider, secret in [(provider, shown) for provider, known in SECRETS.items() for secret in known
                                 for shown in (secret, secret.replace("p", "P"), "x" * 4090 + secret)]:
            told = {"status": "ERROR", "message": f"no {secret}!", "meta": {"errors": [f"no {secret}!"]}}
            raw = json.dumps(told).replace("p\\\"", "\\u0070\\u0022").encode()
            reason = secret.encode("utf-8").decode("latin-1")
            for found in (answer("400 " + reason, told), answer("400 " + reason, raw), answer("400 " + reason, {})):
                service.server.answers = {**GOOD, UPLOAD: found, IMPORT: found}
                self.forget()
                last, _ = self.upload(provider, service.url)
                self.assertRegex(last, r"\*\*\*|xxxx")


if __name__ == "__main__":
    PROGRAM, SAMPLE, GENERATOR = (os.path.abspath(path) for path in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1])
