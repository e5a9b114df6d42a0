// Test programs under node: SDL asks the browser's navigator for gamepads and languages.
if (typeof navigator === 'undefined') globalThis.navigator = {};
