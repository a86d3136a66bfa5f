// SPDX-License-Identifier: MIT
// Which drawing core this engine can run. Both cores draw the same frames; the one with WebAssembly
// SIMD converts them to canvas data faster, and the other serves engines without SIMD (older
// Safari). The engine is asked before anything is loaded, by validating a tiny module.

// A module with one function that makes a 128-bit vector (i32.const 0, i8x16.splat): valid only
// where the engine has WebAssembly SIMD.
const SimdProbe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // magic, version
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // types: () -> v128
  0x03, 0x02, 0x01, 0x00,                          // functions: one of type 0
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b,  // code: i32.const 0, i8x16.splat, end
]);

export function hasWebAssembly() {
  return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
}

export function hasSimd() {
  try {
    return WebAssembly.validate(SimdProbe);
  } catch {
    return false;
  }
}

// The core this engine runs, compiled from the bytes of its wasm file. FILES names both cores'
// wasm files ({ simd, plain }); IMPORT_CORE(simd) imports the matching module, which only the page's
// own script can do (a module behind the one-file page's data: URL cannot import by a relative
// name); DOWNLOAD(url) resolves with a file's bytes.
export async function loadCore(simd, files, importCore, download) {
  const wasmBinary = await download(simd ? files.simd : files.plain);
  const { default: createVelkorCore } = await importCore(simd);
  // The module gets its wasm from us. Its own locateFile would resolve the name against the
  // module's URL, which the one-file page's data: URL cannot do.
  return createVelkorCore({ wasmBinary, locateFile: (name) => name });
}
