// The episode player: plays at once when the browser allows it, otherwise on a tap of the big button.
(function () {
  var video = document.getElementById('clip');
  var status = document.getElementById('tamselStatus');
  var stage = document.getElementById('stage');
  var button = document.getElementById('bigPlay');
  var params = new URLSearchParams(location.search);
  var id = params.get('id');
  if (id) document.getElementById('title').textContent = 'قسمت ' + id;

  function setPlaying(playing) {
    status.innerHTML = 'TamselIsPlaying:' + (playing ? 'true' : 'false');
    if (playing && button.parentNode) button.parentNode.removeChild(button);
    if (!playing && !button.parentNode) stage.appendChild(button);
  }
  function start() {
    var p = video.play();
    if (p && p.catch) p.catch(function () { setPlaying(false); });
  }
  button.addEventListener('click', start);
  video.addEventListener('playing', function () { setPlaying(true); });
  ['pause', 'waiting', 'ended', 'error', 'stalled'].forEach(function (name) {
    video.addEventListener(name, function () { setPlaying(false); });
  });
  start();
})();
