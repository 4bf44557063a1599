// One small tapping game for every page: tiles to tap, a score, and "close_me" once it is won.
(function () {
  var colours = ['#ff004d', '#29adff', '#00e436', '#ffa300', '#7e2553', '#ffec27'];
  var board = document.getElementById('board');
  var score = document.getElementById('score');
  var rule = document.body.getAttribute('data-game');
  var left = 0;
  for (var i = 0; i < 12; i++) {
    var tile = document.createElement('button');
    tile.type = 'button';
    tile.className = 'tile';
    var wanted = rule === 'count' || rule === 'paint' || rule === 'order' || i % 3 === 0;
    tile.style.background = wanted ? colours[0] : colours[1 + (i % 5)];
    tile.textContent = rule === 'order' ? String(i + 1) : '';
    if (wanted) left++;
    tile.dataset.wanted = wanted ? '1' : '0';
    tile.addEventListener('click', function (e) {
      var t = e.currentTarget;
      if (t.dataset.wanted !== '1') return;
      t.dataset.wanted = '0';
      t.style.visibility = 'hidden';
      left--;
      score.textContent = left > 0 ? String(left) : 'آفرین!';
      if (left === 0) setTimeout(function () { sendToApp('close_me'); }, 1500);
    });
    board.appendChild(tile);
  }
})();
