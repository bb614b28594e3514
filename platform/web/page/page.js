// Runs one program in the page. The address gives its command line (?args=/c; an empty
// args= runs it without arguments; no args at all runs it with the page's own default)
// and its environment (any other name, ?ZVGFX=null for example). At the end the page says
// so and document.body.dataset.exitCode holds the exit code; a failure of the page itself
// is kept in document.body.dataset.pageError.
(function () {
  'use strict';
  var query = new URLSearchParams(location.search);
  var body = document.body;
  var args = query.has('args') ? query.get('args') : body.dataset.defaultArgs;
  var environment = {};
  query.forEach(function (value, name) {
    if (name !== 'args') environment[name] = value;
  });
  var status = document.getElementById('status');

  function failed(text) {
    if (!body.dataset.pageError) body.dataset.pageError = String(text);
    status.textContent = 'Fehler: ' + text;
  }
  window.addEventListener('error', function (event) { failed(event.message); });
  window.addEventListener('unhandledrejection', function (event) { failed(event.reason); });

  window.Module = {
    arguments: args.split(/\s+/).filter(function (word) { return word.length > 0; }),
    environment: environment,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onExit: function (code) {
      body.dataset.exitCode = String(code);
      status.textContent = 'Das Programm ist beendet (Exit-Code ' + code + ').';
    },
    onAbort: function (what) { failed(what); },
  };
})();
