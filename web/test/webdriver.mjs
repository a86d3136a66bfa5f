// SPDX-License-Identifier: MIT
// A W3C WebDriver client over plain fetch, for the engines no browser library drives here (WebKit
// through WebKitWebDriver). Only what the page tests use: a session, navigation, scripts, clicks and
// keys. Every call rejects with the driver's own error text when the driver reports one.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

// A port nobody listens on now (the driver cannot pick one itself and say which).
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The W3C names of the keys the tests press; anything else is sent as the character it is.
const Keys = { Escape: '\uE00C', Enter: '\uE007', Home: '\uE011', End: '\uE010', ArrowLeft: '\uE012',
  ArrowRight: '\uE014', Space: ' ' };

export class WebDriverSession {
  constructor(base, id, driver) {
    this.base = `${base}/session/${id}`;
    this.driver = driver;
  }

  // Starts DRIVER (a WebDriver server binary) with ENV and opens a session with CAPABILITIES.
  static async start(driver, capabilities, env = process.env) {
    const port = await freePort();
    const child = spawn(driver, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    child.stderr.on('data', (chunk) => { log += chunk; });
    const base = `http://127.0.0.1:${port}`;
    for (let attempt = 0; ; ++attempt) {
      try {
        const ready = await (await fetch(`${base}/status`)).json();
        if (ready.value?.ready !== false) break;
      } catch (error) {
        if (attempt >= 100 || child.exitCode !== null) {
          child.kill();
          throw new Error(`${driver} did not answer: ${log || error}`);
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    try {
      const session = await call('POST', `${base}/session`, { capabilities: { alwaysMatch: capabilities } });
      return new WebDriverSession(base, session.sessionId, child);
    } catch (error) {
      child.kill();
      throw error;
    }
  }

  command(method, path, body) {
    return call(method, `${this.base}${path}`, body);
  }

  goto(url) {
    return this.command('POST', '/url', { url });
  }

  // Runs FN(ARG) in the page and resolves with its (awaited) result, which must be JSON.
  async evaluate(fn, arg = null) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0]))
        .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const result = await this.command('POST', '/execute/async', { script, args: [arg] });
    if (result && result.error) throw new Error(`in the page: ${result.error}`);
    return result ? result.value : undefined;
  }

  async click(selector) {
    const element = await this.command('POST', '/element', { using: 'css selector', value: selector });
    await this.command('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  press(key) {
    const value = Keys[key] ?? key;
    return this.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }],
    });
  }

  async close() {
    try {
      await this.command('DELETE', '');
    } finally {
      this.driver.kill();
    }
  }
}

async function call(method, url, body) {
  const response = await fetch(url, {
    method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json().catch(() => ({}));
  if (!response.ok || answer.value?.error) {
    throw new Error(`WebDriver ${method} ${url}: ${answer.value?.error ?? response.status} ${answer.value?.message ?? ''}`);
  }
  return answer.value;
}
