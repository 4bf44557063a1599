// Messages from a page to the app. The in-app browser binds window.appMessage (a script binding); where
// it is missing, the message goes to the console as "app-message:<text>" for a browser that watches it.
function sendToApp(text) {
  if (typeof window.appMessage === 'function') {
    window.appMessage(String(text));
  } else {
    console.log('app-message:' + text);
  }
}
