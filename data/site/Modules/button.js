/*
 * The study server's choice panels and home page link this file: the cells
 * of a panel ("ButtonOff", the current one "ButtonOn") take the class
 * "ButtonOver" while the pointer is over them.
 */
(function () {
	function over(event, entering) {
		var cell = event.target;
		while (cell && cell.tagName !== 'TD')
			cell = cell.parentNode;
		if (!cell || (cell.className !== 'ButtonOff' && cell.className !== 'ButtonOver'))
			return;
		cell.className = entering ? 'ButtonOver' : 'ButtonOff';
	}
	document.addEventListener('mouseover', function (event) { over(event, true); });
	document.addEventListener('mouseout', function (event) { over(event, false); });
})();
