# The maker's server for the partner-site tests, on 127.0.0.1 only. Prints its port, then
# serves until stdin closes. /printerotsweb.asp answers with DIR/reply and the status in
# DIR/status ("hang": no answer at all) and keeps the request's headers in DIR/headers.
import http.server
import os
import sys
import threading
import time

folder = sys.argv[1]


def read(name, default=b""):
    try:
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()
    except OSError:
        return default


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.split("?")[0] == "/printerotsweb.asp":
            with open(os.path.join(folder, "headers"), "ab") as f:
                f.write(b"".join(("%s: %s\n" % (k, v)).encode() for k, v in self.headers.items()))
                f.write(b"--\n")
            status = read("status", b"200").strip()
            if status == b"hang":
                time.sleep(5)
                return
            body = read("reply")
            self.send_response(int(status))
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif self.path.split("?")[0] == "/index.html":
            body = "<html><body><p>主页</p></body></html>".encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            self.send_error(404)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
