# A small HTTP server on 127.0.0.1 for the web tests; prints its port, then serves until
# stdin closes.
import http.server
import sys
import threading
import time

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send(self, status, body, ctype="text/html; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/index.html":
            self.send(200, '<html><body><h1>首页</h1><a href="link.html">下一页</a>'
                      '<a href="http://other.invalid/x.html">外站</a>'
                      '<a href="file.zip">下载</a></body></html>'.encode())
        elif path == "/link.html":
            self.send(200, "<html><body><p>第二页</p></body></html>".encode())
        elif path == "/file.zip":
            self.send(200, b"PK\x03\x04", "application/zip")
        elif path == "/headers":
            text = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            self.send(200, text.encode(), "text/plain")
        elif path == "/lines.asp":
            self.send(200, "http://127.0.0.1/p.html\r\n合作\r\n说明\r\n".encode(), "text/plain")
        elif path == "/slow":
            time.sleep(3)
            self.send(200, b"late")
        elif path == "/moved":
            self.send_response(302)
            self.send_header("Location", "/sub/page.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/sub/page.html":
            self.send(200, '<html><body><p>搬家了</p><a href="next.html">下一页</a></body></html>'.encode())
        elif path == "/sub/next.html":
            self.send(200, "<html><body><p>子目录第二页</p></body></html>".encode())
        elif path == "/gbk-header.html":
            self.send(200, "<html><body><p>简体中文网页</p></body></html>".encode("gbk"),
                      "text/html; charset=GBK")
        elif path == "/gb2312-meta.html":
            self.send(200, ('<html><head><meta charset="gb2312"><title>x</title></head>'
                            "<body><p>简体中文网页</p></body></html>").encode("gb2312"), "text/html")
        elif path == "/gb18030-equiv.html":
            self.send(200, ("<html><head><!-- <meta charset=utf-8> -->"
                            "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=GB18030'>"
                            "</head><body><p>简体中文网页 \U0001F600</p></body></html>").encode("gb18030"),
                      "text/html")
        elif path == "/header-over-meta.html":
            self.send(200, ('<html><head><meta charset="utf-8"></head>'
                            "<body><p>简体中文网页</p></body></html>").encode("gbk"),
                      'text/html; charset="gbk"')
        elif path == "/big5-header.html":
            self.send(200, "<html><body><p>繁體中文網頁</p></body></html>".encode("big5"),
                      "text/html; charset=big5")
        elif path == "/no-charset.html":
            self.send(200, "<html><body><p>简体中文网页</p></body></html>".encode(), "text/html")
        elif path == "/big":
            self.send(200, b"x" * (9 * 1024 * 1024))
        else:
            self.send(404, b"<html><body>not found</body></html>")

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
