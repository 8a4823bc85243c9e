// The page in a phone-sized headless Chromium, served by a plain static file server: it loads and
// draws the menu with no level's music fetched, synthetic touches start the tutorial, which fetches
// its own package, a hidden tab pauses the level, the progress the game saved is there again after a
// reload (also after a visit that could not read it), the browser's back is the game's back, the
// drawing follows the page to landscape, and a level played by the built-in player to its finish
// screen leaves its stars in the progress a reload reads. The page must raise no error and write no
// warning. The figures a phone's player feels are printed (download before the first menu frame, time
// to it, frame times in the menu, a level and the densest level). Screenshots go to the output folder.
//
//   node page-test.cjs PAGE_DIR OUTPUT_DIR   (PUPPETEER_CORE names the puppeteer-core module)
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require(process.env.PUPPETEER_CORE || "puppeteer-core");

const [pageDir, outputDir] = process.argv.slice(2);
const WIDTH = 412;
const HEIGHT = 915;
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };

let passed = 0;
let failed = 0;
function check(condition, what) {
  if (condition) {
    passed += 1;
    console.log("ok - " + what);
  } else {
    failed += 1;
    console.log("not ok - " + what);
  }
}

// A plain file server: no cross-origin isolation headers, as a static web host sends.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function waitForScene(page, name, timeout) {
  await page.waitForFunction((scene) => (window.Module && Module.scenes || []).some((s) => s.name === scene),
                             { timeout, polling: 100 }, name);
  return page.evaluate((scene) => Module.scenes.find((s) => s.name === scene).at, name);
}

// The first level end the page was told of, looked for each second (a whole level is longer than a
// single call to the browser may take).
async function levelEnd(page, seconds) {
  for (let waited = 0; waited < seconds; waited += 1) {
    const end = await page.evaluate(() => Module.levelEnds[0] || null);
    if (end) {
      return end;
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  throw new Error("the level did not end within " + seconds + " s");
}

// Taps at a point given as fractions of the page.
async function tap(page, x, y) {
  await page.touchscreen.tap(Math.round(x * WIDTH), Math.round(y * HEIGHT));
}

// The colour of one pixel of the page, read from a 1x1 screenshot (a PNG of one filtered row).
async function pixel(page, x, y) {
  const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 } });
  const chunks = [];
  for (let offset = 8; offset < png.length;) {
    const length = png.readUInt32BE(offset);
    if (png.toString("ascii", offset + 4, offset + 8) === "IDAT") {
      chunks.push(png.subarray(offset + 8, offset + 8 + length));
    }
    offset += 12 + length;
  }
  const row = require("zlib").inflateSync(Buffer.concat(chunks));
  return [row[1], row[2], row[3]];
}

// What the browser tells a page whose tab is hidden or shown again.
async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, "hidden", { value: isHidden, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: isHidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// The browser's own notices, which say nothing of the game: SDL's audio output uses a
// ScriptProcessorNode (its replacement, an AudioWorklet, needs threads, which the page does without),
// and a touch that the browser had already made uncancellable (it says so of the DevTools protocol's
// synthetic taps in a level) is still handed to the game.
function browserNotice(text) {
  return text.startsWith("The ScriptProcessorNode is deprecated.") ||
         text.startsWith("Ignored attempt to cancel a touchstart event with cancelable=false");
}

// Errors and warnings of a page other than the first, named by what it plays.
function watch(page, name, errors) {
  page.on("pageerror", (error) => errors.push(name + ": " + String(error)));
  page.on("console", (message) => {
    if (["error", "warn", "warning"].includes(message.type())) {
      console.log("# console (" + name + "): " + message.text());
      if (!browserNotice(message.text())) {
        errors.push(name + ": " + message.type() + ": " + message.text());
      }
    }
  });
}

async function frameTimes(page, seconds) {
  return page.evaluate((duration) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + duration * 1000;
    function frame(now) {
      times.push(now - last);
      last = now;
      if (now < end) {
        requestAnimationFrame(frame);
      } else {
        resolve(times);
      }
    }
    requestAnimationFrame(frame);
  }), seconds);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The level packages the page asks its host for, with the host's answers, as they finish.
function watchLevelPackages(page) {
  const fetched = [];
  const isPackage = (request) => new URL(request.url()).pathname.startsWith("/packages/");
  page.on("requestfinished", (request) => {
    if (isPackage(request)) {
      fetched.push({ name: path.basename(new URL(request.url()).pathname), status: request.response().status() });
    }
  });
  page.on("requestfailed", (request) => {
    if (isPackage(request)) {
      fetched.push({ name: path.basename(new URL(request.url()).pathname), status: 0 });
    }
  });
  return fetched;
}

// Whether the page's file system holds a file of the content.
async function contentHas(page, file) {
  return page.evaluate((name) => FS.analyzePath("/content/" + name).exists, file);
}

// Until a level is chosen the page asks for no level's package, and the first download holds the
// tutorial's demo loop (the menu plays it) but none of its music.
async function checkNoLevelContentBeforeChoice(page, fetched) {
  const demo = await contentHas(page, "Levels/basic/tutorial/audio/demo.ogg");
  const music = await contentHas(page, "Levels/basic/tutorial/audio/first_back.ogg");
  check(fetched.length === 0 && demo && !music,
        "no level's music is fetched before a level is chosen (" + fetched.length + " packages, demo " + demo +
        ", music " + music + ")");
}

// Choosing the tutorial fetched its package, once, and unpacked its music.
async function checkTutorialPackageFetched(page, fetched) {
  const music = await contentHas(page, "Levels/basic/tutorial/audio/first_back.ogg");
  const names = fetched.map((entry) => entry.name + " " + entry.status).join(", ");
  check(fetched.length === 1 && fetched[0].name === "basic-tutorial.data" && fetched[0].status === 200 && music,
        "choosing the tutorial fetches its package (" + names + ")");
}

// The built-in player plays the first level from the page's test address to its finish screen, and a
// plain visit after it finds the level's stars in the saved progress.
async function playsALevelToItsFinish(browser, address, errors) {
  const level = await browser.newPage();
  watch(level, "dawnfield", errors);
  await level.setViewport({ width: WIDTH, height: HEIGHT, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await level.goto(address + "?level=dawnfield&autoplay", { waitUntil: "load" });
  await waitForScene(level, "GameScene", 120000);
  console.log("# the built-in player plays dawnfield");
  const end = await levelEnd(level, 400);
  console.log("# the built-in player ended the level: " + JSON.stringify(end));
  await new Promise((resolve) => setTimeout(resolve, 4000));
  await level.screenshot({ path: path.join(outputDir, "finish-" + WIDTH + "x" + HEIGHT + ".png") });
  check(end.won && end.stars > 0, "the built-in player wins the level with stars (" + end.stars + ")");
  await level.waitForFunction(() => !Module.tavrineSavesPending, { timeout: 30000 });
  await level.goto(address, { waitUntil: "load" });
  await waitForScene(level, "MenuScene", 120000);
  const records = await level.evaluate(() => FS.readdir("/data/persist/levels")
    .filter((name) => name.endsWith(".dat"))
    .map((name) => JSON.parse(FS.readFile("/data/persist/levels/" + name, { encoding: "utf8" }))));
  check(records.some((record) => record.stars === end.stars && record.finishes > 0),
        "after a reload the level's stars are kept (" + records.map((record) => record.stars) + ")");
  await level.close();
}

// The densest level's frames while the built-in player plays it: its first section and the change
// to the second, while the second's clips load.
async function densestLevelFrames(browser, address, errors) {
  const dense = await browser.newPage();
  watch(dense, "stormcrown", errors);
  await dense.setViewport({ width: WIDTH, height: HEIGHT, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await dense.goto(address + "?level=stormcrown&autoplay", { waitUntil: "load" });
  await waitForScene(dense, "GameScene", 120000);
  await new Promise((resolve) => setTimeout(resolve, 4000));
  const denseFrames = await frameTimes(dense, 22);
  const sortedDense = [...denseFrames].sort((a, b) => a - b);
  console.log("# stormcrown frame time: median " + median(denseFrames).toFixed(1) + " ms, 95th percentile " +
              sortedDense[Math.floor(sortedDense.length * 0.95)].toFixed(1) + " ms, worst " +
              sortedDense[sortedDense.length - 1].toFixed(1) + " ms over " + denseFrames.length + " frames");
  await dense.screenshot({ path: path.join(outputDir, "stormcrown-" + WIDTH + "x" + HEIGHT + ".png") });
  await dense.close();
}

async function main() {
  const root = path.resolve(pageDir);
  fs.mkdirSync(outputDir, { recursive: true });
  const server = await serve(root);
  const address = "http://127.0.0.1:" + server.address().port + "/";
  const profile = fs.mkdtempSync(path.join(require("os").tmpdir(), "tavrine-page-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
           "--window-size=" + WIDTH + "," + HEIGHT],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: WIDTH, height: HEIGHT, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    const errors = [];
    const levelPackages = watchLevelPackages(page);
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => {
      if (["error", "warn", "warning"].includes(message.type())) {
        console.log("# console: " + message.text());
        if (!browserNotice(message.text())) {
          errors.push(message.type() + ": " + message.text());
        }
      }
    });
    let bytesBeforeMenu = 0;
    let menuReached = false;
    const client = await page.createCDPSession();
    await client.send("Network.enable");
    client.on("Network.loadingFinished", (event) => {
      if (!menuReached) {
        bytesBeforeMenu += event.encodedDataLength;
      }
    });

    const started = Date.now();
    await page.goto(address, { waitUntil: "load" });
    await page.waitForFunction(() => window.tavrineState === "running" || window.tavrineState === "failed",
                               { timeout: 120000 });
    check(await page.evaluate(() => window.tavrineState) === "running", "the game starts in the page");
    const menuAt = await waitForScene(page, "MenuScene", 120000);
    menuReached = true;
    const navigationStart = await page.evaluate(() => performance.timeOrigin);
    console.log("# first menu frame after " + ((navigationStart + menuAt - started) / 1000).toFixed(2) +
                " s (" + (menuAt / 1000).toFixed(2) + " s after navigation), " +
                (bytesBeforeMenu / 1048576).toFixed(1) + " MB downloaded");
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await page.screenshot({ path: path.join(outputDir, "menu-" + WIDTH + "x" + HEIGHT + ".png") });
    const menuFrames = await frameTimes(page, 3);
    console.log("# menu frame time: median " + median(menuFrames).toFixed(1) + " ms over " + menuFrames.length +
                " frames");

    // The play button, then the tutorial's start on the level card.
    await tap(page, 0.5, 0.535);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.screenshot({ path: path.join(outputDir, "selection-" + WIDTH + "x" + HEIGHT + ".png") });
    await checkNoLevelContentBeforeChoice(page, levelPackages);
    await tap(page, 0.5, 0.528);
    let inLevel = true;
    try {
      // The tutorial's intro shows its continue button alone, as the page plays no videos; the
      // browser's back continues, as a phone's back does.
      await waitForScene(page, "TutorialIntroScene", 60000);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await page.screenshot({ path: path.join(outputDir, "intro-" + WIDTH + "x" + HEIGHT + ".png") });
      await page.goBack();
      await waitForScene(page, "GameScene", 60000);
    } catch (error) {
      inLevel = false;
    }
    check(inLevel, "touches on the menu start the tutorial");
    await checkTutorialPackageFetched(page, levelPackages);
    if (inLevel) {
      await new Promise((resolve) => setTimeout(resolve, 4000));
      for (let i = 0; i < 6; i += 1) {
        await tap(page, i % 2 === 0 ? 0.25 : 0.75, 0.7);
        await new Promise((resolve) => setTimeout(resolve, 300));
      }
      await page.screenshot({ path: path.join(outputDir, "level-" + WIDTH + "x" + HEIGHT + ".png") });
      const levelFrames = await frameTimes(page, 4);
      console.log("# level frame time: median " + median(levelFrames).toFixed(1) + " ms, worst " +
                  Math.max(...levelFrames).toFixed(1) + " ms over " + levelFrames.length + " frames");

      // The tab is hidden (the player switched away) and shown again: the game stands paused.
      await setHidden(page, true);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await setHidden(page, false);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await page.screenshot({ path: path.join(outputDir, "level-after-hidden-" + WIDTH + "x" + HEIGHT + ".png") });
      // The pause menu's resume button is drawn where the planet was, in the interface's cream.
      const [red, green, blue] = await pixel(page, 0.5 * WIDTH + 20, 0.49 * HEIGHT);
      check(red > 200 && green > 200 && blue > 120, "hiding the tab pauses the level (" + [red, green, blue] + ")");
    }

    // What the game saved, copied to IndexedDB, is read back by the next visit.
    await page.waitForFunction(() => !Module.tavrineSavesPending, { timeout: 30000 });
    const saved = await page.evaluate(() => {
      const files = {};
      for (const name of FS.readdir("/data")) {
        const file = "/data/" + name;
        if (FS.isFile(FS.stat(file).mode)) {
          files[name] = FS.readFile(file, { encoding: "utf8" });
        }
      }
      return files;
    });
    check(Object.keys(saved).length > 0, "the game saved files (" + Object.keys(saved).join(", ") + ")");
    await page.reload({ waitUntil: "load" });
    await waitForScene(page, "MenuScene", 120000);
    const reloaded = await page.evaluate((names) => {
      const files = {};
      for (const name of names) {
        try {
          files[name] = FS.readFile("/data/" + name, { encoding: "utf8" });
        } catch (error) {
          files[name] = null;
        }
      }
      return files;
    }, Object.keys(saved));
    check(Object.keys(saved).every((name) => reloaded[name] !== null),
          "every saved file is there again after a reload");
    // A visit whose first read of IndexedDB fails must not copy its empty save folder back over the
    // progress kept there: the next visit finds the saves as they were.
    const unreadable = await browser.newPage();
    await unreadable.setViewport({ width: WIDTH, height: HEIGHT, isMobile: true, hasTouch: true });
    await unreadable.evaluateOnNewDocument(() => {
      const open = IDBFactory.prototype.open;
      let first = true;
      IDBFactory.prototype.open = function (...args) {
        if (first) {
          first = false;
          throw new Error("the storage is busy");
        }
        return open.apply(this, args);
      };
    });
    await unreadable.goto(address, { waitUntil: "load" });
    await waitForScene(unreadable, "MenuScene", 120000);
    const unreadableFiles = await unreadable.evaluate(() => FS.readdir("/data").filter((name) => name[0] !== "."));
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await unreadable.close();
    await page.reload({ waitUntil: "load" });
    await waitForScene(page, "MenuScene", 120000);
    // The journal only grows: what the first visit wrote still begins it.
    const journal = await page.evaluate(() => FS.readFile("/data/analytics.jsonl", { encoding: "utf8" }));
    check(journal.startsWith(saved["analytics.jsonl"]),
          "a visit that could not read the saves leaves them as they were (it saw " + unreadableFiles.length +
          " files)");

    // A browser without WebGL2 is told so instead of a blank page.
    const noWebGl = await browser.newPage();
    await noWebGl.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === "webgl2" ? null : getContext.call(this, type, ...rest);
      };
    });
    noWebGl.on("pageerror", (error) => errors.push("without WebGL2: " + String(error)));
    await noWebGl.goto(address, { waitUntil: "load" });
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const notice = await noWebGl.evaluate(() => [window.tavrineState, document.getElementById("message").textContent]);
    check(notice[0] === "failed" && notice[1].includes("WebGL2"), "without WebGL2 the page says so: " + notice[1]);
    await noWebGl.close();

    // The browser's back is the game's back: from the level selection to the main menu.
    await tap(page, 0.5, 0.535);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const selectionBar = await pixel(page, 0.75 * WIDTH, 20);
    await page.goBack();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const menuTop = await pixel(page, 0.75 * WIDTH, 20);
    console.log("# top of the selection " + selectionBar + ", of the menu after back " + menuTop);
    check(selectionBar[2] - menuTop[2] > 20, "the browser's back leaves the level selection for the menu");

    // Turned to landscape: the game follows the page's new size.
    await page.setViewport({ width: 1280, height: 720, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.screenshot({ path: path.join(outputDir, "menu-1280x720.png") });
    const drawn = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(drawn[0] === 1280 && drawn[1] === 720, "the drawing follows the page to landscape (" + drawn + ")");
    await page.setViewport({ width: 1080, height: 1920, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.screenshot({ path: path.join(outputDir, "menu-1080x1920.png") });

    await playsALevelToItsFinish(browser, address, errors);
    await densestLevelFrames(browser, address, errors);

    check(errors.length === 0, "the page raised no error and wrote no warning" +
          (errors.length ? ": " + errors.join("; ") : ""));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(passed + " passed, " + failed + " failed");
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log("not ok - " + (error.stack || error));
  console.log(passed + " passed, " + (failed + 1) + " failed");
  process.exitCode = 1;
});
