// Shared by the browser suite and the browser benchmark: the page's server and Debian's chromium.
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const path = require("node:path");
const { chromium } = require("playwright-core");

const ROOT = path.resolve(__dirname, "..", "..");

function argValue(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}

// The browser build to serve: --dir, $TWINLINK_WEB_DIR or build-web/.
function webDir() {
  return path.resolve(argValue("--dir", process.env.TWINLINK_WEB_DIR || path.join(ROOT, "build-web")));
}

// Serves `dir` (the browser build when not given) on a free port of 127.0.0.1. With `onRequest`,
// it is called with each request's line, status and body bytes sent.
function startServer(dir = webDir(), { onRequest } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn("/usr/bin/python3", [path.join(ROOT, "scripts", "serve-web.py"), "--dir", dir, "--port", "0"], {
      stdio: ["ignore", "pipe", onRequest ? "pipe" : "inherit"],
      env: onRequest ? { ...process.env, TWINLINK_SERVE_LOG: "1" } : process.env,
    });
    if (onRequest) {
      let rest = "";
      child.stderr.on("data", (d) => {
        const lines = (rest + d).split("\n");
        rest = lines.pop();
        for (const line of lines) {
          const m = /"([^"]*)" (\d{3}) (\d+)$/.exec(line);
          if (m) onRequest({ request: m[1], status: Number(m[2]), bytes: Number(m[3]) });
          else if (line.trim()) process.stderr.write(line + "\n");
        }
      });
    }
    let text = "";
    child.stdout.on("data", (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({ url: m[0], port: Number(m[1]), stop: () => child.kill() });
    });
    child.on("exit", (code) => reject(new Error("the server ended (" + code + "): " + text)));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // Software GL that keeps up with 60 frames a second on a machine without a GPU.
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const landscape = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

module.exports = { startServer, webDir, launchBrowser, phone, landscape, ROOT };
