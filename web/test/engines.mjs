// SPDX-License-Identifier: MIT
// The three browser engine families, each opened as one page with the same few calls the
// cross-engine test uses: goto(url), evaluate(fn, arg), click(selector), press(key), close(), and
// inFrame.evaluate(fn, arg), which runs in the page's first iframe (of any origin).
// Chromium (Debian's) is driven by playwright-core, Firefox (Debian's firefox-esr) by puppeteer-core
// over WebDriver BiDi, WebKit (WebKitGTK's MiniBrowser) through WebKitWebDriver, which needs an X
// display ($DISPLAY) and passes its own environment on to the browser (JSC_useWasmSIMD=0 switches
// WebAssembly SIMD off).
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

import { WebDriverSession } from './webdriver.mjs';

export const ChromiumBinary = '/usr/bin/chromium';
export const FirefoxBinary = '/usr/bin/firefox-esr';
export const WebKitDriver = 'WebKitWebDriver';
export const MiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Without the background services, which this machine's closed network refuses, and with sound
// allowed to start without a gesture of a real user.
export const ChromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required'];

// The calls on a page of playwright's or puppeteer's, which share them; script errors are kept.
function libraryPage(name, browser, page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  return {
    name,
    errors,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg = null) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    press: (key) => page.keyboard.press(key),
    inFrame: { evaluate: (fn, arg = null) => page.mainFrame().childFrames()[0].evaluate(fn, arg) },
    close: () => browser.close(),
  };
}

export async function openChromium(viewport = { width: 1024, height: 768 }) {
  const browser = await chromium.launch({ executablePath: ChromiumBinary, headless: true, args: ChromiumArgs });
  return libraryPage('Chromium', browser, await browser.newPage({ viewport, locale: 'en-US' }));
}

openChromium.engine = 'Chromium';

export async function openFirefox(viewport = { width: 1024, height: 768 }) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FirefoxBinary, headless: true,
    // A decimal point in the countdown, as the capture draws it in the C locale.
    extraPrefsFirefox: { 'intl.locale.requested': 'en-US', 'intl.regional_prefs.use_os_locales': false },
  });
  const page = await browser.newPage();
  await page.setViewport(viewport);
  return libraryPage('Firefox', browser, page);
}

openFirefox.engine = 'Firefox';

// ENV: extra environment of the driver, and so of the browser.
export async function openWebKit(env = {}) {
  const session = await WebDriverSession.start(WebKitDriver, {
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] },
  }, { ...process.env, LANG: 'en_US.UTF-8', ...env });
  await session.command('POST', '/window/rect', { width: 1024, height: 768 }).catch(() => {});
  return {
    name: Object.keys(env).length ? `WebKit (${Object.entries(env).map(([k, v]) => `${k}=${v}`).join(' ')})` : 'WebKit',
    errors: [],
    goto: (url) => session.goto(url),
    evaluate: (fn, arg = null) => session.evaluate(fn, arg),
    click: (selector) => session.click(selector),
    press: (key) => session.press(key),
    inFrame: {
      async evaluate(fn, arg = null) {
        await session.command('POST', '/frame', { id: 0 });
        try {
          return await session.evaluate(fn, arg);
        } finally {
          await session.command('POST', '/frame/parent', {});
        }
      },
    },
    close: () => session.close(),
  };
}
openWebKit.engine = 'WebKit';

// Opens a page with OPEN (one of the above, or a function with its engine's name as .engine) unless
// VELKOR_ENGINES (Chromium,Firefox,WebKit) leaves that engine out, runs WORK(page) and closes it.
// A browser that does not start, what WORK throws and the page's script errors are failures in
// REPORT.
export async function inEngine(open, report, work) {
  const only = process.env.VELKOR_ENGINES?.split(',');
  if (only && !only.includes(open.engine)) return;
  let page;
  try {
    page = await open();
  } catch (error) {
    report.fail(`the browser did not start: ${error}`);
    return;
  }
  try {
    await work(page);
  } catch (error) {
    report.fail(`${page.name}: ${error}`);
  }
  try {
    report.check(page.errors.length === 0, `${page.name}: no script error (${page.errors.join('; ') || 'none'})`);
  } finally {
    await page.close();
  }
}
